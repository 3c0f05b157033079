// An incoming call from LiveKit's own client, end to end: the caller is a
// peer in a room of the stand-in SFU, the ringing frame comes from the fake
// realtime server, the toast goes to the fake notification service on the
// test's private session bus, and a click on it joins the call with our room
// client (the call media module), with the test plug-in's microphone and
// speaker.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QLabel>
#include <QScopeGuard>
#include <QUuid>

#include "call_data/di/call_data_module.h"
#include "common/http/api_hosts.h"
#include "common/session/auth_session.h"
#include "common/storage/auth_local_source.h"
#include "common/storage/secure_storage.h"
#include "fake_chat_service.h"
#include "live_kit/calls/active_call.h"
#include "live_kit/calls/call_page.h"
#include "live_kit/calls/call_support.h"
#include "live_kit/calls/incoming/desktop_incoming_call.h"
#include "live_kit/calls/incoming/incoming_call_listener.h"
#include "live_kit/fakes/fake_call_clock.h"
#include "livekit_peer.h"
#include "shared/desktop/desktop_windows.h"
#include "shared/fakes/fake_multi_window.h"
#include "shared/framework/app_router.h"
#include "shared/framework/controller.h"
#include "shared/framework/translations.h"
#include "super_data/data_module.h"
#include "testing/fake_http_server.h"
#include "testing/fake_notification_service.h"
#include "testing/fake_realtime_server.h"
#include "testing/log_capture.h"
#include "websocket/repositories/realtime_repository.h"
#include "websocket/usecases/realtime_use_cases.h"

using namespace live_kit;
using namespace live_kit::rtc::e2e;
using testing_support::await;
using testing_support::FakeReply;
using testing_support::processEventsUntil;
using namespace std::chrono_literals;
using Json = common::Json;

namespace {

// A ring that makes no sound: the test's speaker hears only the call.
class SilentRing : public RingbackPlayer {
public:
    QCoro::Task<> load(QString) override { co_return; }
    void playLooping() override {}
    void stop() override {}
};

// The default states describe a call that still rings for us: the caller "lee" has joined, while
// "sso-7", the user the test listens as, is at `myState`. Every frame says the call started with
// video, which the last ring relies on when it expects a page with video.
Json ringingFrame(const QString& callId, const char* status = "ringing", const char* myState = "ringing") {
    const Json lee{{"sso_id", "lee"}, {"display_name", "Lee Moran"}};
    Json call{{"id", callId.toStdString()},
              {"conversation_id", "conv-1"},
              {"status", status},
              {"mode", "ring"},
              {"started_with_video", true},
              {"started_by", lee},
              {"participants",
               Json::array({Json{{"user", lee}, {"state", "joined"}},
                            Json{{"user", {{"sso_id", "sso-7"}, {"display_name", "Ana"}}}, {"state", myState}}})}};
    return Json{{"event", "call.ringing"},
                {"data", {{"call", call}, {"conversation", {{"id", "conv-1"}, {"kind", "dm"}}}, {"caller", lee}}}};
}

// Builds the call through ringingFrame, so the update differs from the ring of the same id only in
// its states. Only the call object is taken over; the conversation and the caller stay out of this
// event.
Json updatedFrame(const QString& callId, const char* status, const char* myState) {
    Json frame = ringingFrame(callId, status, myState);
    return Json{{"event", "call.updated"}, {"data", {{"call", frame["data"]["call"]}}}};
}

bool isEvent(const QJsonObject& event, const char* name) { return event.value("event").toString() == name; }

}  // namespace

// One listener takes four rings in turn, each with its own call id, and each of the first three
// must be over before the next begins. Those three end without media: by a click, by the clock and
// by a frame from the server. The fourth uses the room's name as its call id, so its join answer
// leads to the room where the peer already plays its tone.
TEST(IncomingCallEndToEnd, ARingingCallIsDeclinedMissedAnsweredElsewhereOrJoinedFromItsToast) {
    const StandIn standIn = StandIn::fromEnvironment();
    ASSERT_TRUE(standIn.valid()) << "the calls tests run inside testing/livekit/in-namespace.sh (scripts/test)";
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "the test's private session bus is not reachable";
    testing_support::LogCapture log;
    // An ASSERT that fails returns from the test at once, so the log is printed from a guard.
    // Being declared before the other guard, it runs after that one and prints the lines of the
    // shutdown as well.
    const auto showLog = qScopeGuard([&] {
        if (::testing::Test::HasFailure()) std::printf("the call's log:\n%s\n", qPrintable(log.all()));
    });
    shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en"));
    const QString me = QStringLiteral("sso-7");
    // Id128 writes the UUID as 32 hex digits without dashes, and the first eight are kept, as in
    // "call-3f9a0c21". Each run thus gets a room of its own, and the same text serves as call id
    // in the request paths.
    const QString room = QStringLiteral("call-") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    const QString key = QStringLiteral("e2e-incoming-key-") + room;

    // The chat service: the call's join, decline and leave.
    FakeChatService chat;
    auto& http = chat.http;
    auto& locator = common::ServiceLocator::instance();
    // The answer carries a token for us in this room and the same key that the peer gets on its
    // command line; with different keys neither side could decode the other's sound.
    http.on("POST", QStringLiteral("/chat/api/calls/%1/join/").arg(room),
            FakeReply::json(200, FakeChatService::session(standIn, room, me, key)));
    http.on("POST", QStringLiteral("/chat/api/calls/%1/leave/").arg(room), FakeReply::empty(204));
    // All three ids get an answer to a decline, although the test expects the request for the
    // first one only and counts zero for the other two.
    for (const char* other : {"declined-1", "missed-1", "elsewhere-1"})
        http.on("POST", QStringLiteral("/chat/api/calls/%1/decline/").arg(QLatin1String(other)), FakeReply::empty(204));

    // The realtime connection.
    testing_support::FakeRealtimeServer realtimeServer;
    // The server has to accept the very token that the repository's callback returns below.
    realtimeServer.acceptToken(QStringLiteral("rt-1"));
    auto realtime = std::make_shared<websocket::RealtimeRepository>(
        realtimeServer.url(), []() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("rt-1"); });
    locator.registerSingleton(std::make_shared<websocket::StreamRealtimeEventsUseCase>(realtime));
    await(realtime->connect(me));
    // Every frame of this test goes out on the "user:sso-7" channel, so nothing is published
    // before the server lists our subscription to it.
    ASSERT_TRUE(processEventsUntil([&] { return realtimeServer.subscribedChannels().contains("user:" + me); }));
    const auto publish = [&](const Json& frame) {
        realtimeServer.publish("user:" + me, QByteArray::fromStdString(frame.dump()));
    };

    // The desktop: its notification service, its windows, a clock the test moves.
    FakeNotificationService notifications;
    ASSERT_TRUE(notifications.start());
    // These settings are global to the process. The reset comes before the fake system is put in,
    // so that nothing an earlier test left behind is used with the new windows.
    shared::DesktopWindows::resetForTests();
    auto windows = std::make_shared<FakeMultiWindow>();
    shared::DesktopWindows::setSystem(windows);
    // Window 0 stands for the main window; its navigator is handed both to the desktop windows
    // and, below, to the router, so both work on the same stack of pages.
    shared::DesktopWindows::mainNavigatorKey()->navigator = windows->window(0)->navigator;
    windows->window(0)->navigator->push(shared::AppRouter::pageRoute(new QLabel(QStringLiteral("home")), {"/", {}}));
    shared::AppRouter::setNavigator(windows->window(0)->navigator);
    auto clock = std::make_shared<fakes::FakeCallClock>();
    CallClock::install(clock);
    IncomingRing::installFactory([] { return std::make_unique<SilentRing>(); });
    // Runs on each way out of the test, after the peer and the listener, which are declared later
    // and so destroyed earlier. The call ends first, while the fake servers and windows still
    // exist, and pending events are run before the windows go. The globals are then cleared, since
    // the router holds a plain pointer to a navigator of these windows. The realtime connection is
    // closed before the locator forgets its use case.
    const auto cleanUp = qScopeGuard([&] {
        if (const auto call = ActiveCall::current()) call->end();
        testing_support::flushEvents();
        windows.reset();
        shared::DesktopWindows::resetForTests();
        shared::AppRouter::setNavigator(nullptr);
        CallClock::install(nullptr);
        IncomingRing::installFactory(nullptr);
        shared::Controllers::reset();
        await(realtime->disconnect());
        locator.reset();
    });

    IncomingCallListener listener;
    listener.start(me);
    // Each ring shows one more toast; the last one's id.
    const auto ring = [&](const QString& id) -> uint {
        // The count is taken before the frame goes out, so a toast that comes quickly is not
        // missed: with one toast shown so far, the wait ends when there are two.
        const qsizetype before = notifications.shown.size();
        publish(ringingFrame(id));
        // EXPECT rather than ASSERT, because ASSERT works only in functions that return void.
        // After a timeout the lambda goes on and returns the last toast's id, or 0 if none was
        // ever shown.
        EXPECT_TRUE(processEventsUntil([&] { return notifications.shown.size() == before + 1; }, 10s))
            << id.toStdString();
        EXPECT_EQ(DesktopIncomingCall::ringingCallId(), id);
        return notifications.shown.isEmpty() ? 0 : notifications.shown.last().id;
    };
    const auto requests = [&](const QString& id, const char* action) {
        return http.requestsTo(QStringLiteral("/chat/api/calls/%1/%2/").arg(id, QLatin1String(action))).size();
    };

    // Declined from the toast: the decline request goes.
    uint toast = ring(QStringLiteral("declined-1"));
    // On this toast "action-2" is the decline button; "action-0", used for the last ring, answers
    // with video.
    notifications.click(toast, QStringLiteral("action-2"));
    ASSERT_TRUE(processEventsUntil([&] { return requests("declined-1", "decline") == 1; }, 10s));
    EXPECT_FALSE(DesktopIncomingCall::ringingCallId());

    // 50 s without an answer: the toast goes and nothing is sent.
    toast = ring(QStringLiteral("missed-1"));
    // Moving the fake clock by the whole ring time ends the ring at once, so the test does not
    // spend those 50 seconds. Only the wait for the toast's removal runs in real time.
    clock->advance(DesktopIncomingCall::kRingTime);
    ASSERT_TRUE(processEventsUntil([&] { return notifications.closed.contains(toast); }, 10s));
    // Checked after the toast has closed, when the ring has already run out; a count taken earlier
    // would prove nothing.
    EXPECT_EQ(requests("missed-1", "decline"), 0);

    // Answered on another device: the toast goes.
    toast = ring(QStringLiteral("elsewhere-1"));
    // We are "joined" in an active call although this client sent no join, which is how an answer
    // on another device looks from here.
    publish(updatedFrame(QStringLiteral("elsewhere-1"), "active", "joined"));
    ASSERT_TRUE(processEventsUntil([&] { return notifications.closed.contains(toast); }, 10s));
    EXPECT_EQ(requests("elsewhere-1", "decline"), 0);

    // The caller waits in the room with its tone on; we answer with video.
    LiveKitPeer peer(standIn, room, QStringLiteral("lee"), {QStringLiteral("--e2ee-key"), key});
    ASSERT_TRUE(peer.waitForEvent("connected")) << peer.errors().constData();
    peer.send({{"cmd", "publish"}, {"frequency", 660}});
    // The peer must have its track published before it is told to sound, and the tone command goes
    // out before the ring, so the caller is in the room before we answer.
    ASSERT_TRUE(peer.waitForEvent("published"));
    peer.send({{"cmd", "tone"}, {"on", true}});
    toast = ring(room);
    notifications.click(toast, QStringLiteral("action-0"));
    // The join request and the media connection are waited for separately: 10 s for the request,
    // then up to 60 s for the room. A failure so shows which of the two steps did not happen.
    ASSERT_TRUE(processEventsUntil([&] { return requests(room, "join") == 1; }, 10s));
    ASSERT_TRUE(processEventsUntil(
        [] {
            const auto call = ActiveCall::current();
            // The call may exist before its controller, and the controller before its connection,
            // so each is tested before the next is read.
            return call && call->controller() && call->controller()->connected.value();
        },
        60s));
    CallLiveKitController* controller = ActiveCall::current()->controller();
    const auto window = shared::DesktopWindows::windowIdOf(QStringLiteral("call"));
    ASSERT_TRUE(window) << "the call runs in its window";
    const CallPage* page = windows->window(*window)->widget->findChild<CallPage*>();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->args().video) << "answered with video";
    EXPECT_EQ(page->args().callId, room);

    // Both tones, through the test plug-in's microphone and speaker.
    await(
        controller->selectMicrophone({QStringLiteral(QUORVEL_TEST_MICROPHONE), {}, QStringLiteral("audioinput"), {}}));
    await(controller->selectSpeaker({QStringLiteral(QUORVEL_TEST_SPEAKER), {}, QStringLiteral("audiooutput"), {}}));
    // Opened only after both devices are selected, because open() finds the plug-in only if it is
    // already loaded in this process.
    const TestDevices devices = TestDevices::open();
    ASSERT_TRUE(devices.valid()) << "the test devices plug-in is not loaded";
    devices.tone(440, 1);
    // We send 440 Hz and the peer 660 Hz, so the two directions cannot be confused. The match
    // accepts frequencies above 640 and below 680; our own tone coming back would be 220 Hz off.
    EXPECT_TRUE(processEventsUntil([&] { return std::abs(devices.heard().frequency - 660) < 20; }, 30s))
        << "we heard " << devices.heard().frequency << " Hz";
    // The peer reports whom it hears, so the match asks for our identity as well as for a
    // frequency above 420 and below 460.
    const auto heard = peer.waitFor(
        [&](const QJsonObject& e) {
            return isEvent(e, "heard") && e.value("identity").toString() == me &&
                   std::abs(e.value("frequency").toDouble() - 440) < 20;
        },
        30s);
    EXPECT_TRUE(heard) << "the caller did not hear 440 Hz from us";
    for (const QString& secret : {key, standIn.token(me, room)})
        EXPECT_FALSE(log.contains(secret)) << "a log line carries a secret";
    listener.stop();
}
