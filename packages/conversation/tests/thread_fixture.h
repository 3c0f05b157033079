/*
 * Runs the thread controller with its real use cases against a fake HTTP server and a fake
 * realtime server inside the test process. The constructor points the API hosts at the fake
 * server, fills the global service locator, puts in its own queries and realtime use cases, signs
 * the user in and shows a window. A test then calls `open`, or `start` when it wants to watch the
 * opening itself, and goes on by changing HTTP answers and publishing frames. Reads through the
 * queries raise and lower one shared count, which `open` and the destructor wait on until it is 0.
 * Locator, controllers, hosts and foreground state are process-wide, so two fixtures must not be
 * alive together.
 */
#pragma once

#include <chrono>
#include <memory>

#include <qcoro/qcorotimer.h>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QWidget>

#include "common/http/api_hosts.h"
#include "common/repository_guard.h"
#include "common/service_locator.h"
#include "common/storage/secure_storage.h"
#include "conversation/controllers/messages_controller.h"
#include "conversation/controllers/use_case_thread_queries.h"
#include "conversation/di/conversation_module.h"
#include "conversation/hooks/neighbour_hooks.h"
#include "conversation_data/di/conversation_data_module.h"
#include "conversation_domain/di/conversation_domain_module.h"
#include "conversation_domain/usecases/conversation_query_use_cases.h"
#include "shared/framework/app_module.h"
#include "shared/framework/controller.h"
#include "shared/framework/root_persistent_controller.h"
#include "shared/framework/translations.h"
#include "super_data/data_module.h"
#include "testing/await.h"
#include "testing/fake_http_server.h"
#include "testing/fake_realtime_server.h"
#include "websocket/repositories/realtime_repository.h"
#include "websocket/usecases/realtime_use_cases.h"

using common::Json;
using testing_support::FakeReply;

// The signed-in user as the app-wide provider gives it.
class SignedInUser : public shared::Controller, public shared::ICurrentUserProvider {
public:
    // The user is set before the object is handed to anyone, so the first look at the model
    // already finds somebody signed in.
    explicit SignedInUser(const QString& ssoId) {
        shared::CurrentUserModel user;
        user.ssoId = ssoId;
        m_user.set(user);
    }
    const shared::Rx<std::optional<shared::CurrentUserModel>>& coreUserModel() const override { return m_user; }

private:
    shared::Rx<std::optional<shared::CurrentUserModel>> m_user;
};

// The thread controller's real queries, with a cache read that can be held
// back and is counted, and a count of the reads still under way (the
// fixture waits for them before it tears the chat data down).
class CountingQueries : public conversation::UseCaseThreadQueries {
public:
    using UseCaseThreadQueries::UseCaseThreadQueries;
    using Base = conversation::UseCaseThreadQueries;

    // `cacheReads` rises when a read begins and `cacheAnswers` when its result is there, so a test
    // can tell a read that is held back from one that was not made.
    QCoro::Task<QList<conversation_domain::MessageEntity>> getCachedMessages(QString id) override {
        ++cacheReads;
        ++inFlight;
        // Without a delay no timer is awaited, so the read does not take an extra turn of the
        // event loop.
        if (cacheDelay.count() > 0) co_await QCoro::sleepFor(cacheDelay);
        QList<conversation_domain::MessageEntity> cached = co_await Base::getCachedMessages(id);
        ++cacheAnswers;
        --inFlight;
        co_return cached;
    }
    QCoro::Task<common::Result<conversation_domain::MessagesPageEntity>> getMessages(QString id,
                                                                                     std::optional<qint64> before,
                                                                                     qint64 limit) override {
        // Not a coroutine itself: it calls the real query and lets `counted` wait for the result.
        // The overrides below work the same way.
        return counted(Base::getMessages(id, before, limit));
    }
    QCoro::Task<common::Result<conversation_domain::ThreadPageEntity>> getThread(QString id, qint64 seq,
                                                                                 std::optional<qint64> before,
                                                                                 qint64 limit) override {
        return counted(Base::getThread(id, seq, before, limit));
    }
    QCoro::Task<common::Result<conversation_domain::ConversationEntity>> getConversation(QString id) override {
        return counted(Base::getConversation(id));
    }
    QCoro::Task<common::Result<QList<conversation_domain::MessageEntity>>> getPinnedMessages(QString id) override {
        return counted(Base::getPinnedMessages(id));
    }
    QCoro::Task<common::Result<QList<conversation_domain::ConversationMemberEntity>>> getConversationMembers(
        QString id) override {
        return counted(Base::getConversationMembers(id));
    }

    // Must be set before the read begins, as it is looked at once at the start of each cache read.
    std::chrono::milliseconds cacheDelay{0};
    int cacheReads = 0;
    int cacheAnswers = 0;
    // Each read adds one and takes it off when its answer is there, so 0 means nothing is waiting
    // on the chat data.
    int inFlight = 0;

private:
    template <class T>
    QCoro::Task<T> counted(QCoro::Task<T> task) {
        // A QCoro task runs at once up to its first suspension, so the count has risen before the
        // caller gets its task back. A wait for 0 right after the call cannot miss the read.
        ++inFlight;
        T result = co_await std::move(task);
        --inFlight;
        co_return result;
    }
};

// A message of the chat service's wire form.
inline Json wireMessage(const QString& id, qint64 seq, const QString& sender, const QString& body,
                        const Json& extra = Json::object()) {
    Json m{{"id", id.toStdString()},
           {"conversation_id", "c1"},
           {"seq", seq},
           {"sender",
            {{"sso_id", sender.toStdString()}, {"display_name", (sender + QStringLiteral(" Name")).toStdString()}}},
           {"kind", "text"},
           {"body", body.toStdString()},
           {"created_at", "2025-03-01T10:00:00Z"}};
    // Fields of `extra` are added or take the place of the ones above. This goes by top-level key:
    // a "sender" in `extra` replaces the whole sender object, not just one of its fields.
    for (auto it = extra.begin(); it != extra.end(); ++it) m[it.key()] = it.value();
    return m;
}

// Messages seq `from` to `to` of "c1", every third by the user "me".
inline Json wireMessages(qint64 from, qint64 to) {
    // An array from the start, so a range whose `from` is above `to` gives an empty list and not a
    // null.
    Json list = Json::array();
    // Oldest first: for 1 to 3, m1 and m2 are by "bo" and m3 is by "me".
    for (qint64 seq = from; seq <= to; ++seq)
        list.push_back(wireMessage(QStringLiteral("m%1").arg(seq), seq,
                                   seq % 3 == 0 ? QStringLiteral("me") : QStringLiteral("bo"),
                                   QStringLiteral("text %1").arg(seq)));
    return list;
}

// One open conversation "c1" (a group of "me", "bo" and "cy") on a fake chat
// service and a fake realtime server, with the chat use cases the thread
// controller takes from the service locator; the user "me" is signed in and
// the program is in the foreground (its window is active).
struct ThreadFixture {
    ThreadFixture() {
        common::ApiHosts hosts = common::ApiHosts::defaults();
        hosts.chat = http.baseUrl() + QStringLiteral("chat/");
        hosts.core = http.baseUrl() + QStringLiteral("core/");
        // Done before the network and chat modules are registered, so nothing is set up with the
        // default hosts.
        common::ApiUrl::setHosts(hosts);
        // Locator and controllers are global, and an earlier test may have left something in them.
        locator.reset();
        shared::Controllers::reset();
        shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en"));
        super_data::registerNetworkDependencies(locator, storage);
        // Waited for, so the tokens are stored before the first request needs one.
        testing_support::await(locator.get<common::AuthLocalSource>()->setTokens("acc-t", "ref-t"));
        locator.get<common::AuthSession>()->setApps({{QStringLiteral("chat"), QStringLiteral("app-chat")}});
        // The message store lies in this fixture's own temporary directory, so no cached message
        // passes from one test to another.
        testing_support::await(conversation_data::configureDependencies(
            locator, storeDir.filePath(conversation_data::kConversationStoreName)));
        conversation_domain::init(locator);
        conversation::configureDependencies(locator);
        // Registered after the conversation module, so that the controller is given the counting
        // queries. The fixture keeps its own pointer to reach the counters.
        queries = std::make_shared<CountingQueries>(locator);
        locator.registerSingleton<conversation::ThreadQueries>(queries);

        realtimeServer.acceptToken(QStringLiteral("rt-1"));
        // The token given here is the one the server was just told to accept; with another one the
        // connection below would not be let in.
        realtime = std::make_shared<websocket::RealtimeRepository>(
            realtimeServer.url(), []() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("rt-1"); });
        locator.registerSingleton(std::make_shared<websocket::StreamRealtimeEventsUseCase>(realtime));
        locator.registerSingleton(std::make_shared<websocket::StreamRealtimeReconnectedUseCase>(realtime));
        locator.registerSingleton(std::make_shared<websocket::SubscribeConversationUseCase>(realtime));
        locator.registerSingleton(std::make_shared<websocket::UnsubscribeConversationUseCase>(realtime));
        testing_support::await(realtime->connect(QStringLiteral("me")));

        shared::Controllers::putAs<shared::ICurrentUserProvider>(std::make_unique<SignedInUser>(QStringLiteral("me")));
        // Notes the conversation id in `clearedToasts`, where a test can look it up. `co_return`
        // makes the lambda a coroutine, as the hook's return type asks for a task.
        conversation::ChatNotifications::of()->clearHook = [this](QString id, std::optional<qint64>) -> QCoro::Task<> {
            clearedToasts << id;
            co_return;
        };

        conversationJson = Json{{"id", "c1"},
                                {"kind", "group"},
                                {"name", "Team"},
                                {"my_last_read_seq", 0},
                                {"members_preview", Json::array({member("me", 0), member("bo", 0), member("cy", 0)})}};
        // This answer is built anew for each request from `conversationJson`, so a test can change
        // that field later and the next fetch sees it. The pins and members answers below are
        // fixed when they are registered.
        http.on("GET", "/chat/api/conversations/c1/",
                [this](const testing_support::RecordedRequest&) { return FakeReply::json(200, conversationJson); });
        http.on("GET", "/chat/api/conversations/c1/pins/", FakeReply::json(200, Json::array()));
        http.on("GET", "/chat/api/conversations/c1/members/",
                FakeReply::json(200, Json::array({member("me", 0), member("bo", 0), member("cy", 0)})));
        http.on("POST", "/chat/api/conversations/c1/read/", FakeReply::json(200, Json::object()));
        http.on("POST", "/chat/api/conversations/c1/typing/", FakeReply::json(200, Json::object()));
        // 60 messages make two pages of unequal size: m11 to m60 with more to come, then m1 to m10
        // as the end.
        servePages(1, 60);

        activate();
    }

    ~ThreadFixture() {
        // The controllers go first so that they start no new reads; then the wait for `inFlight`
        // can come to an end.
        shared::Controllers::reset();
        // The chat data goes with the locator: nothing of it may still be under way.
        EXPECT_TRUE(testing_support::processEventsUntil([this] { return queries->inFlight == 0; }));
        // The override is process-wide: left in place, a test that called `deactivate` would leave
        // the next one in the background.
        conversation::AppForeground::overrideState(std::nullopt);
        // The controller has just been dropped with the others, so this pointer must not outlive
        // it.
        conversation::OpenThread::of().controller = nullptr;
        conversation::OpenThread::of().conversationId.reset();
        // Disconnected while the locator still holds the use cases built on this connection.
        // Events still queued are then run before the locator is emptied, so they find what they
        // need.
        testing_support::await(realtime->disconnect());
        testing_support::flushEvents();
        locator.reset();
    }

    static Json member(const char* ssoId, qint64 lastRead) {
        return Json{{"user", {{"sso_id", ssoId}, {"display_name", std::string(ssoId) + " Name"}}},
                    {"last_read_seq", lastRead}};
    }

    // The chat cache holds these messages of "c1" (wire records, newest
    // first): the newest page is fetched once through the real query.
    void seedCache(const Json& newestFirst) {
        // Takes the place of the pages served so far and stays after the call: a test that wants
        // the service to answer differently from the cache calls `servePages` afterwards.
        http.on("GET", "/chat/api/conversations/c1/messages/",
                FakeReply::json(200, {{"results", newestFirst}, {"has_more", false}}));
        // The fetched page is written to the cache on its way through the use case, so the cache
        // is filled the way the program fills it.
        const auto page = testing_support::await(
            locator.get<conversation_domain::GetMessagesUseCase>()->call({QStringLiteral("c1"), 50, std::nullopt}));
        EXPECT_TRUE(page.isRight());
        EXPECT_EQ(testing_support::await(queries->getCachedMessages(QStringLiteral("c1"))).size(),
                  qsizetype(newestFirst.size()));
        // The check just above was itself a cache read. Setting the counters to 0 makes them count
        // just what the test does.
        queries->cacheReads = queries->cacheAnswers = 0;
    }

    // "c1" holds the messages `from` to `to`; pages of 50 by "before_seq";
    // `dress` may add to a message of the wire.
    void servePages(qint64 from, qint64 to, std::chrono::milliseconds delay = std::chrono::milliseconds(0),
                    std::function<void(Json&)> dress = {}) {
        // Everything is captured by value, because the handler is called long after `servePages`
        // has returned.
        http.on("GET", "/chat/api/conversations/c1/messages/",
                [from, to, delay, dress](const testing_support::RecordedRequest& r) {
                    // For 1 to 60 without "before_seq", `before` is 61, `high` 60 and `low` 11,
                    // and 11 > 1 says there is more. Asked before 11, `high` is 10, `low` is
                    // max(1, -39) = 1, and nothing more is left.
                    const qint64 before =
                        r.query.hasQueryItem("before_seq") ? r.query.queryItemValue("before_seq").toLongLong() : to + 1;
                    // A "before_seq" beyond the range is cut to `to`, so no message is made up
                    // above it.
                    const qint64 high = std::min(to, before - 1);
                    const qint64 low = std::max(from, high - 49);
                    // Newest first, as the service lists them.
                    Json list = Json::array();
                    for (Json m : wireMessages(low, high)) {
                        if (dress) dress(m);
                        // `wireMessages` counts upwards, so putting each message at the front
                        // turns the list round.
                        list.insert(list.begin(), m);
                    }
                    return FakeReply::json(200, {{"results", list}, {"has_more", low > from}}).after(delay);
                });
    }

    // Shows and activates a window: the program is in the foreground.
    void activate() {
        // Takes back an earlier `deactivate`; as long as the override stands, the real window
        // state is not what counts.
        conversation::AppForeground::overrideState(std::nullopt);
        if (!window) window = std::make_unique<QWidget>();
        window->show();
        window->activateWindow();
        // Activation is reported through the event loop, so it is not yet in effect when
        // `activateWindow` returns.
        EXPECT_TRUE(testing_support::processEventsUntil([] { return conversation::AppForeground::isForeground(); }));
    }
    // The offscreen platform keeps its windows active: the background is announced.
    void deactivate() { conversation::AppForeground::overrideState(Qt::ApplicationInactive); }

    // Creates the controller without opening a conversation, so a test can set delays or answers
    // first and call `initMessages` itself. The registry owns the object; `controller` is a plain
    // pointer to it and is valid until the controllers are reset.
    conversation::MessagesController& start(conversation::MessagesController::Timings timings = {}) {
        controller = shared::Controllers::put(std::make_unique<conversation::MessagesController>(timings),
                                              QStringLiteral("c1:1"));
        return *controller;
    }
    // Opens "c1" and waits for the first page, the conversation, its channel
    // and its members, so that no answer of the opening lands during a test.
    conversation::MessagesController& open(conversation::MessagesController::Timings timings = {}) {
        start(timings).initMessages(QStringLiteral("c1"));
        // `inFlight` alone is not enough: it is also 0 before the members request has gone out.
        // Asking for at least one such request and then for 0 under way shows that it was sent and
        // answered.
        EXPECT_TRUE(testing_support::processEventsUntil([&] {
            return !controller->isLoading.value() && controller->conversation.value() &&
                   realtimeServer.subscribedChannels().contains(QStringLiteral("chat:c1")) &&
                   requests("GET", QStringLiteral("/chat/api/conversations/c1/members/")) > 0 && queries->inFlight == 0;
        }));
        return *controller;
    }

    // Waits for the subscription first, since a frame published to a channel without subscribers
    // would reach nobody and the test would wait in vain.
    void publish(const Json& frame, const QString& channel = QStringLiteral("chat:c1")) {
        EXPECT_TRUE(
            testing_support::processEventsUntil([&] { return realtimeServer.subscribedChannels().contains(channel); }));
        realtimeServer.publish(channel, QByteArray::fromStdString(frame.dump()));
    }
    // Publishes and waits until the controller has taken the frame: a marker
    // frame of another conversation follows it, and the controller posts
    // "conversationNewMessage" for it.
    void publishAndSettle(const Json& frame, const QString& channel = QStringLiteral("chat:c1")) {
        publish(frame, channel);
        // The running number gives each marker its own id, so an event for an earlier marker
        // cannot end this wait too soon.
        const QString marker = QStringLiteral("marker-%1").arg(++m_markers);
        Json other = wireMessage(marker, 1, QStringLiteral("bo"), QStringLiteral("x"));
        // Being of another conversation, the marker adds no row to "c1" and leaves the list under
        // test as it was.
        other["conversation_id"] = "elsewhere";
        bool seen = false;
        // Listening begins before the marker is published, so its event cannot be missed. `sub`
        // has to stay in scope until the wait ends, and the lambda uses `seen` and `marker` by
        // reference.
        auto sub = shared::rootPersistentController().events().listen([&](const shared::EventViewModel& event) {
            if (const auto* m = event.dataAs<conversation_domain::MessageEntity>(); m && m->id == marker) seen = true;
        });
        // Sent on the same channel as the frame, behind it, so once the marker has been handled
        // the frame has been too.
        publish(Json{{"event", "message.new"}, {"data", other}}, channel);
        EXPECT_TRUE(testing_support::processEventsUntil([&] { return seen; }));
    }

    // Ids in the order of the row store, so a test can compare the sequence of rows. A controller
    // must have been started.
    QStringList rowIds() const {
        QStringList ids;
        for (const auto& row : controller->rowStore.rows()) ids << row.id;
        return ids;
    }
    int requests(const QString& method, const QString& path) const {
        int n = 0;
        // `requestsTo` goes by path alone, so the method is compared here; each match adds 1, and
        // any other request adds 0.
        for (const auto& r : http.requestsTo(path)) n += r.method == method.toLatin1();
        return n;
    }

    // Declared first and so destroyed last: the directory with the message store is removed after
    // everything else in the fixture is gone.
    QTemporaryDir storeDir;
    testing_support::FakeHttpServer http;
    testing_support::FakeRealtimeServer realtimeServer;
    // A reference to the global instance, not a locator of the fixture's own: what is registered
    // here is what the controller finds.
    common::ServiceLocator& locator = common::ServiceLocator::instance();
    std::shared_ptr<common::InMemorySecureStorage> storage = std::make_shared<common::InMemorySecureStorage>();
    std::shared_ptr<CountingQueries> queries;
    // Shared with the use cases in the locator, and kept here so that the destructor can
    // disconnect it.
    std::shared_ptr<websocket::RealtimeRepository> realtime;
    Json conversationJson;
    QStringList clearedToasts;
    std::unique_ptr<QWidget> window;
    conversation::MessagesController* controller = nullptr;

private:
    int m_markers = 0;
};
