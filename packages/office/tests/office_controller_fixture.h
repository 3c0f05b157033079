/*
 * Runs the office controller against in-process fakes: an HTTP server with canned chat replies, a
 * realtime server that pushes frames, and a call layer that joins rooms without media. The
 * fixture's constructor prepares hosts, services and window; start() then connects realtime and
 * creates the controller, so replies that the first load should see have to be registered before
 * it. Rooms are entered through hooks that TestRoomCalls installs, and its connect step fills the
 * lists and flags that tests read. Both structs work on process-wide state, so one of each may
 * live at a time, and their destructors take down the services, controllers and hooks.
 */
#pragma once

#include <memory>

#include <QElapsedTimer>
#include <QWidget>

#include "call_domain/entities/call_entity.h"
#include "common/detach.h"
#include "common/http/api_hosts.h"
#include "common/session/auth_session.h"
#include "common/storage/auth_local_source.h"
#include "common/storage/secure_storage.h"
#include "live_kit/calls/active_call.h"
#include "live_kit/routing/calls_app_router.h"
#include "office/controllers/office_controller.h"
#include "office_data/di/office_data_module.h"
#include "shared/framework/app_router.h"
#include "shared/framework/controller.h"
#include "shared/framework/navigator.h"
#include "shared/framework/snack_bar.h"
#include "super_data/data_module.h"
#include "testing/await.h"
#include "testing/fake_http_server.h"
#include "testing/fake_realtime_server.h"
#include "websocket/repositories/realtime_repository.h"
#include "websocket/usecases/realtime_use_cases.h"

using common::Json;
using testing_support::FakeReply;

// A call controller without a room: connects when told to, hangs up by
// disconnecting, flips its microphone.
class FakeCallController : public live_kit::CallLiveKitController {
public:
    // Has no co_await, so the count and the disconnect are both in place by the time the caller
    // holds the task.
    QCoro::Task<> hangUp() override {
        ++hangUps;
        connected.set(false);
        co_return;
    }
    QCoro::Task<> toggleMicrophone() override {
        micOn.set(!micOn.value());
        co_return;
    }
    int hangUps = 0;
};

// Stands in for the call room layer: begins the active call, runs the join
// step, and keeps what the call screen would show when it fails.
struct TestRoomCalls {
    // The opener captures this, so the object must stay where it is until the destructor removes
    // the hook.
    TestRoomCalls() {
        live_kit::CallLiveKitController::installFactory([] { return std::make_unique<FakeCallController>(); });
        live_kit::CallsAppRouter::installRoomCallOpener(
            [this](live_kit::CallsAppRouter::RoomCallFailureText text, live_kit::CallsAppRouter::RoomJoinStep join,
                   QString title,
                   bool video) { return open(std::move(text), std::move(join), std::move(title), video); });
    }
    ~TestRoomCalls() {
        // Connects still on their way finish first: they write here.
        testing_support::processEventsUntil([this] { return running == 0; });
        // Gives whatever the last connects queued a turn while the hooks are still installed.
        testing_support::flushEvents();
        live_kit::CallsAppRouter::installRoomCallOpener(nullptr);
        if (auto call = live_kit::ActiveCall::current()) call->end();
        live_kit::CallLiveKitController::installFactory(nullptr);
    }

    // Returns true before the join has an answer; success or failure arrives later through
    // connectResult.
    QCoro::Task<bool> open(live_kit::CallsAppRouter::RoomCallFailureText text,
                           live_kit::CallsAppRouter::RoomJoinStep join, QString title, bool video) {
        titles << title;
        auto call = live_kit::ActiveCall::begin(title);
        // Must come before runConnect: connectTask completes this result, and with a join that
        // needs no waiting it would do so inside that call.
        call->connectResult.emplace();
        runConnect(call, std::move(text), std::move(join), video);
        co_return true;
    }

    // The connect runs on, as the room layer's would.
    static QCoro::Task<> connectTask(std::shared_ptr<live_kit::ActiveCall> call,
                                     live_kit::CallsAppRouter::RoomCallFailureText text,
                                     live_kit::CallsAppRouter::RoomJoinStep join, bool video, TestRoomCalls* self) {
        // Parameters taken by value live in the coroutine's frame, which keeps call, text and join
        // alive during the wait. self is a bare pointer: this count is what makes the destructor
        // wait for it.
        ++self->running;
        const auto session = co_await join(video);
        // No co_await follows, so whoever waits for running == 0 sees it only after the steps
        // below are done.
        --self->running;
        if (session.isLeft()) {
            const auto code = call_domain::callFailureCode(session.left());
            // A failure without a code and a code for which text has no words end in the same
            // marker.
            self->screenTexts << (code ? text(*code).value_or(QStringLiteral("<own text>"))
                                       : QStringLiteral("<own text>"));
            call->connectResult->complete(false);
            co_return;
        }
        // The room could not be reached (or the call could not start).
        if (self->failConnect) {
            // The join has succeeded by now, so the service has the user seated although no call
            // will run.
            call->connectResult->complete(false);
            co_return;
        }
        // Set before the result completes, so code resumed by the result finds the call connected.
        if (call->controller()) call->controller()->connected.set(true);
        call->connectResult->complete(true);
    }
    void runConnect(std::shared_ptr<live_kit::ActiveCall> call, live_kit::CallsAppRouter::RoomCallFailureText text,
                    live_kit::CallsAppRouter::RoomJoinStep join, bool video) {
        // The task object dies at the end of this function, but a QCoro coroutine runs on without
        // it.
        [[maybe_unused]] auto task = connectTask(std::move(call), std::move(text), std::move(join), video, this);
    }

    // The cast relies on the factory installed by the constructor. Null without a current call or
    // when that call has no controller.
    FakeCallController* controller() const {
        auto call = live_kit::ActiveCall::current();
        return call ? static_cast<FakeCallController*>(call->controller()) : nullptr;
    }

    // Written before the join is answered, so a refused join leaves its title here too.
    QStringList titles;
    // One entry per failed join; a connect that fails through failConnect adds none.
    QStringList screenTexts;
    int running = 0;
    // Read after the join's answer, so set it before entering the room.
    bool failConnect = false;
};

// Two offices on a fake chat service and a fake realtime server; the office
// controller wired as start-up wires it, registered under "office", with a
// window whose navigator shows its messages.
struct OfficeControllerFixture {
    // The private offices carry no names, just owner ids that presence1 resolves: o-bo shows as
    // Bo. Blue comes first, which tests rely on when they take rooms.first().
    static Json detail1() {
        return Json::parse(R"({"id": "off-1", "name": "HQ", "floors": [
            {"id": "f1", "name": "Ground", "is_default": true, "rooms": [
                {"id": "blue", "name": "Blue", "room_type": "meeting", "position": 1},
                {"id": "o-me", "room_type": "private_office", "owner_sso_id": "me", "position": 2},
                {"id": "o-bo", "room_type": "private_office", "owner_sso_id": "bo", "position": 3},
                {"id": "o-cy", "room_type": "private_office", "owner_sso_id": "cy", "position": 4}]},
            {"id": "f2", "name": "Upper", "position": 1, "rooms": []}]})");
    }
    // Two of three members are online. Ana has a first name where the others have a display name,
    // so both ways of naming a person are read.
    static Json presence1() {
        return Json::parse(R"({"members": [
            {"sso_id": "me", "user": {"sso_id": "me", "first_name": "Ana"}, "online": true},
            {"sso_id": "bo", "user": {"sso_id": "bo", "display_name": "Bo"}, "online": true},
            {"sso_id": "cy", "user": {"sso_id": "cy", "display_name": "Cy"}, "online": false}]})");
    }

    OfficeControllerFixture() {
        common::ApiHosts hosts = common::ApiHosts::defaults();
        hosts.chat = http.baseUrl() + QStringLiteral("chat/");
        common::ApiUrl::setHosts(hosts);
        auto& locator = common::ServiceLocator::instance();
        locator.reset();
        shared::Controllers::reset();
        super_data::registerNetworkDependencies(locator, storage);
        // The source comes from the locator, so this can only follow registerNetworkDependencies.
        testing_support::await(locator.get<common::AuthLocalSource>()->setTokens("acc-t", "ref-t"));
        locator.get<common::AuthSession>()->setApps({{QStringLiteral("chat"), QStringLiteral("app-chat")}});
        office_data::initOfficeDi(locator);

        // Has to be the token that the callback below gives the repository.
        realtimeServer.acceptToken(QStringLiteral("rt-1"));
        realtime = std::make_shared<websocket::RealtimeRepository>(
            realtimeServer.url(), []() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("rt-1"); });
        // The three use cases share one repository, so subscriptions and events travel over the
        // same connection.
        locator.registerSingleton(std::make_shared<websocket::StreamRealtimeEventsUseCase>(realtime));
        locator.registerSingleton(std::make_shared<websocket::SubscribeOfficeUseCase>(realtime));
        locator.registerSingleton(std::make_shared<websocket::UnsubscribeOfficeUseCase>(realtime));

        http.on("GET", "/chat/api/me/", FakeReply::json(200, {{"user", {{"sso_id", "me"}}}}));
        http.on(
            "GET", "/chat/api/offices/",
            FakeReply::json(200, {{"results", Json::array({{{"id", "off-1"}, {"name", "HQ"}, {"is_main", true}},
                                                           {{"id", "off-2"}, {"name", "Annex"}, {"position", 1}}})}}));
        http.on("GET", "/chat/api/offices/off-1/", FakeReply::json(200, detail1()));
        http.on("GET", "/chat/api/offices/off-1/presence/", FakeReply::json(200, presence1()));
        http.on("GET", "/chat/api/offices/off-1/knocks/", FakeReply::json(200, {{"results", Json::array()}}));
        // The list calls this office Annex while its detail has a blank name, which lets a test
        // see the title's fallback. Its presence and knocks are empty objects without their usual
        // lists.
        http.on("GET", "/chat/api/offices/off-2/", FakeReply::json(200, {{"id", "off-2"}, {"name", "  "}}));
        http.on("GET", "/chat/api/offices/off-2/presence/", FakeReply::json(200, Json::object()));
        http.on("GET", "/chat/api/offices/off-2/knocks/", FakeReply::json(200, Json::object()));

        window.resize(900, 600);
        navigator = new shared::Navigator(&window);
        navigator->setGeometry(0, 0, 900, 600);
        window.show();
        shared::AppRouter::setNavigator(navigator);
    }

    // The controller goes first, while the repository and both servers still exist; the members
    // are destroyed after this body.
    ~OfficeControllerFixture() {
        shared::Controllers::reset();
        shared::AppRouter::setNavigator(nullptr);
        testing_support::await(realtime->disconnect());
        testing_support::flushEvents();
        common::ServiceLocator::instance().reset();
    }

    // Connects the realtime repository and starts the controller; returns
    // once the first lobby is shown and its channel is followed.
    office::OfficeController& start() {
        testing_support::await(realtime->connect(QStringLiteral("me")));
        // Controllers owns the object; the pointer kept here is valid until Controllers::reset().
        controller =
            shared::Controllers::put(std::make_unique<office::OfficeController>(), office::OfficeController::kTag);
        // A frame published before the channel is subscribed would find no subscriber, so a loaded
        // lobby is not enough. EXPECT is used because a fatal assertion needs a void function.
        EXPECT_TRUE(testing_support::processEventsUntil([&] {
            return controller->lobby.value() && !controller->loading.value() &&
                   realtimeServer.subscribedChannels().contains(QStringLiteral("office:off-1"));
        }));
        return *controller;
    }

    // Takes an rvalue: a task kept in a variable has to be moved in.
    template <class T>
    static T await(QCoro::Task<T>&& task) {
        return testing_support::await(std::move(task));
    }

    // Goes to the first office's channel, whichever office is shown.
    void publish(const Json& frame) {
        realtimeServer.publish(QStringLiteral("office:off-1"), QByteArray::fromStdString(frame.dump()));
    }

    // Requests are not told apart by method.
    int requests(const char* path) const { return int(http.requestsTo(QString::fromLatin1(path)).size()); }
    // A load of this office asks for presence once, so this count stands for its loads.
    int presenceLoads() const { return requests("/chat/api/offices/off-1/presence/"); }

    // The message shown last, and whether in error style; empty when none.
    std::pair<QString, bool> shownMessage() const {
        shared::TopSnackBar* bar = shared::TopSnackBar::current();
        if (!bar) return {};
        // The style is read off the card's background, by exact colour.
        return {bar->card()->message(), bar->card()->background() == QColor::fromRgba(0xFFCF2A2A)};
    }
    void dismissMessage() const {
        if (auto* bar = shared::TopSnackBar::current()) bar->removeNow();
    }

    // Members are destroyed in reverse order, so the servers outlive the repository and the
    // window.
    testing_support::FakeHttpServer http;
    testing_support::FakeRealtimeServer realtimeServer;
    std::shared_ptr<common::InMemorySecureStorage> storage = std::make_shared<common::InMemorySecureStorage>();
    std::shared_ptr<websocket::RealtimeRepository> realtime;
    QWidget window;
    shared::Navigator* navigator = nullptr;
    // Null until start().
    office::OfficeController* controller = nullptr;
};
