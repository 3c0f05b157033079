#pragma once

#include <chrono>
#include <memory>

#include <qcoro/qcorotimer.h>
#include <QElapsedTimer>
#include <QWidget>

#include "common/http/api_hosts.h"
#include "common/repository_guard.h"
#include "common/service_locator.h"
#include "common/storage/secure_storage.h"
#include "conversation/controllers/messages_controller.h"
#include "conversation/controllers/thread_queries.h"
#include "conversation/hooks/neighbour_hooks.h"
#include "conversation_data/api/conversation_api_service.h"
#include "conversation_data/di/conversation_data_module.h"
#include "conversation_data/repositories/conversation_repository_impl.h"
#include "conversation_domain/usecases/conversation_command_use_cases.h"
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
    explicit SignedInUser(const QString& ssoId) {
        shared::CurrentUserModel user;
        user.ssoId = ssoId;
        m_user.set(user);
    }
    const shared::Rx<std::optional<shared::CurrentUserModel>>& coreUserModel() const override { return m_user; }

private:
    shared::Rx<std::optional<shared::CurrentUserModel>> m_user;
};

// No stored activity id: the tests send no activity reports.
class NoPreferences : public conversation_data::ConversationPreferencesSource {
public:
    QCoro::Task<QStringList> getTabOrder() override { co_return QStringList(); }
    QCoro::Task<> saveTabOrder(QStringList) override { co_return; }
    QCoro::Task<QStringList> getRecentSearches() override { co_return QStringList(); }
    QCoro::Task<std::optional<QString>> getActivityClientId() override { co_return std::nullopt; }
    QCoro::Task<> setActivityClientId(QString) override { co_return; }
};

// The thread queries over the chat service's REST client, with a cache kept
// in memory: what the chat module's query use cases do, without the store.
class ServiceThreadQueries : public conversation::ThreadQueries {
public:
    explicit ServiceThreadQueries(std::shared_ptr<conversation_data::ConversationApiService> api)
        : m_api(std::move(api)) {}

    template <class T>
    static QCoro::Task<common::Result<T>> guarded(std::function<QCoro::Task<T>()> request) {
        return common::guarded<T>(QString(), std::move(request));
    }

    QCoro::Task<common::Result<conversation_domain::MessagesPageEntity>> getMessages(QString id,
                                                                                     std::optional<qint64> beforeSeq,
                                                                                     qint64 limit) override {
        auto api = m_api;
        co_return co_await guarded<conversation_domain::MessagesPageEntity>(
            [api, id, beforeSeq, limit]() -> QCoro::Task<conversation_domain::MessagesPageEntity> {
                const auto page = co_await api->getMessages(id, limit, beforeSeq);
                co_return page.toEntity(id);
            });
    }
    QCoro::Task<QList<conversation_domain::MessageEntity>> getCachedMessages(QString id) override {
        ++cacheReads;
        if (cacheDelay.count() > 0) co_await QCoro::sleepFor(cacheDelay);
        QList<conversation_domain::MessageEntity> copy = cached.value(id);
        ++cacheAnswers;
        co_return copy;
    }
    QCoro::Task<common::Result<conversation_domain::ThreadPageEntity>> getThread(QString id, qint64 seq,
                                                                                 std::optional<qint64> beforeSeq,
                                                                                 qint64 limit) override {
        auto api = m_api;
        co_return co_await guarded<conversation_domain::ThreadPageEntity>(
            [api, id, seq, beforeSeq, limit]() -> QCoro::Task<conversation_domain::ThreadPageEntity> {
                const auto page = co_await api->getThread(id, seq, {limit, std::nullopt, beforeSeq, std::nullopt});
                co_return page.toEntity(id);
            });
    }
    QCoro::Task<common::Result<conversation_domain::ConversationEntity>> getConversation(QString id) override {
        auto api = m_api;
        auto watch = m_watch.weak();
        co_return co_await guarded<conversation_domain::ConversationEntity>(
            [api, id, watch]() -> QCoro::Task<conversation_domain::ConversationEntity> {
                const auto dto = co_await api->getConversation(id);
                const auto entity = dto.toEntity();
                if (auto alive = watch.lock()) alive->add(entity);
                co_return entity;
            });
    }
    common::Stream<conversation_domain::ConversationEntity> watchConversation(QString) override {
        return m_watch.stream();
    }
    QCoro::Task<common::Result<QList<conversation_domain::MessageEntity>>> getPinnedMessages(QString id) override {
        auto api = m_api;
        co_return co_await guarded<QList<conversation_domain::MessageEntity>>(
            [api, id]() -> QCoro::Task<QList<conversation_domain::MessageEntity>> {
                const Json answer = co_await api->getPinnedMessages(id);
                const Json& list = answer.is_array() ? answer : answer.at("results");
                QList<conversation_domain::MessageEntity> out;
                for (const Json& item : list) out << conversation_data::MessageApiDto::fromJson(item).toEntity(id);
                co_return out;
            });
    }
    QCoro::Task<common::Result<QList<conversation_domain::ConversationMemberEntity>>> getConversationMembers(
        QString id) override {
        auto api = m_api;
        co_return co_await guarded<QList<conversation_domain::ConversationMemberEntity>>(
            [api, id]() -> QCoro::Task<QList<conversation_domain::ConversationMemberEntity>> {
                const Json answer = co_await api->getMembers(id, std::nullopt);
                const Json& list = answer.is_array() ? answer : answer.at("results");
                QList<conversation_domain::ConversationMemberEntity> out;
                for (const Json& item : list)
                    out << conversation_data::ConversationMemberApiDto::fromJson(item).toEntity();
                co_return out;
            });
    }

    QHash<QString, QList<conversation_domain::MessageEntity>> cached;
    std::chrono::milliseconds cacheDelay{0};
    int cacheReads = 0;
    int cacheAnswers = 0;

private:
    std::shared_ptr<conversation_data::ConversationApiService> m_api;
    common::StreamController<conversation_domain::ConversationEntity> m_watch;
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
    for (auto it = extra.begin(); it != extra.end(); ++it) m[it.key()] = it.value();
    return m;
}

// Messages seq `from` to `to` of "c1", every third by the user "me".
inline Json wireMessages(qint64 from, qint64 to) {
    Json list = Json::array();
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
        common::ApiUrl::setHosts(hosts);
        locator.reset();
        shared::Controllers::reset();
        shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en"));
        super_data::registerNetworkDependencies(locator, storage);
        testing_support::await(locator.get<common::AuthLocalSource>()->setTokens("acc-t", "ref-t"));
        locator.get<common::AuthSession>()->setApps({{QStringLiteral("chat"), QStringLiteral("app-chat")}});
        const auto parts = super_data::clientParts(locator);
        api = std::make_shared<conversation_data::ConversationApiService>(
            conversation_data::ConversationDataModule::getSquadDio(parts));
        repository = std::make_shared<conversation_data::ConversationRepositoryImpl>(
            api, conversation_data::ConversationDataModule::getSquadDio(parts),
            conversation_data::ConversationDataModule::getUploadDio(), std::make_shared<NoPreferences>(), nullptr,
            nullptr, nullptr);
        queries = std::make_shared<ServiceThreadQueries>(api);
        locator.registerSingleton<conversation::ThreadQueries>(queries);
        registerChatUseCases();

        realtimeServer.acceptToken(QStringLiteral("rt-1"));
        realtime = std::make_shared<websocket::RealtimeRepository>(
            realtimeServer.url(), []() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("rt-1"); });
        locator.registerSingleton(std::make_shared<websocket::StreamRealtimeEventsUseCase>(realtime));
        locator.registerSingleton(std::make_shared<websocket::StreamRealtimeReconnectedUseCase>(realtime));
        locator.registerSingleton(std::make_shared<websocket::SubscribeConversationUseCase>(realtime));
        locator.registerSingleton(std::make_shared<websocket::UnsubscribeConversationUseCase>(realtime));
        testing_support::await(realtime->connect(QStringLiteral("me")));

        shared::Controllers::putAs<shared::ICurrentUserProvider>(std::make_unique<SignedInUser>(QStringLiteral("me")));
        conversation::ChatNotifications::clearHook = [this](QString id, std::optional<qint64>) -> QCoro::Task<> {
            clearedToasts << id;
            co_return;
        };

        conversationJson = Json{{"id", "c1"},
                                {"kind", "group"},
                                {"name", "Team"},
                                {"my_last_read_seq", 0},
                                {"members_preview", Json::array({member("me", 0), member("bo", 0), member("cy", 0)})}};
        http.on("GET", "/chat/api/conversations/c1/",
                [this](const testing_support::RecordedRequest&) { return FakeReply::json(200, conversationJson); });
        http.on("GET", "/chat/api/conversations/c1/pins/", FakeReply::json(200, Json::array()));
        http.on("GET", "/chat/api/conversations/c1/members/",
                FakeReply::json(200, Json::array({member("me", 0), member("bo", 0), member("cy", 0)})));
        http.on("POST", "/chat/api/conversations/c1/read/", FakeReply::json(200, Json::object()));
        http.on("POST", "/chat/api/conversations/c1/typing/", FakeReply::json(200, Json::object()));
        servePages(1, 60);

        activate();
    }

    ~ThreadFixture() {
        shared::Controllers::reset();
        conversation::AppForeground::overrideState(std::nullopt);
        conversation::ChatNotifications::clearHook = nullptr;
        conversation::MessagesController::open = nullptr;
        conversation::MessagesController::openConversationId.reset();
        testing_support::await(realtime->disconnect());
        testing_support::flushEvents();
        locator.reset();
    }

    static Json member(const char* ssoId, qint64 lastRead) {
        return Json{{"user", {{"sso_id", ssoId}, {"display_name", std::string(ssoId) + " Name"}}},
                    {"last_read_seq", lastRead}};
    }

    void registerChatUseCases() {
        using namespace conversation_domain;
        const std::shared_ptr<const ChatEventParsers> parsers = repository;
        locator.registerSingleton(std::make_shared<ParseAgentDeltaUseCase>(parsers));
        locator.registerSingleton(std::make_shared<ParseMemberReadUseCase>(parsers));
        locator.registerSingleton(std::make_shared<ParseTypingEventUseCase>(parsers));
        locator.registerSingleton(std::make_shared<ParseDeletedMessageUseCase>(parsers));
        locator.registerSingleton(std::make_shared<ParseUpdatedAttachmentUseCase>(parsers));
        locator.registerSingleton(std::make_shared<ParseEditedMessageUseCase>(parsers));
        locator.registerSingleton(std::make_shared<ParseReactionChangedUseCase>(parsers));
        locator.registerSingleton(std::make_shared<ParsePresenceChangedUseCase>(parsers));
        locator.registerSingleton(std::make_shared<ParsePresenceInCallUseCase>(parsers));
        locator.registerSingleton(std::make_shared<ParseUserStatusUseCase>(parsers));
        locator.registerSingleton(std::make_shared<ParsePollChangedUseCase>(parsers));
        locator.registerSingleton(std::make_shared<ParseMessagePinnedUseCase>(parsers));
        locator.registerSingleton(std::make_shared<ParseRealtimeMessageUseCase>(parsers));
        locator.registerSingleton(std::make_shared<MarkConversationReadUseCase>(repository));
        locator.registerSingleton(std::make_shared<SendTypingUseCase>(repository));
    }

    // "c1" holds the messages `from` to `to`; pages of 50 by "before_seq".
    void servePages(qint64 from, qint64 to, std::chrono::milliseconds delay = std::chrono::milliseconds(0)) {
        http.on("GET", "/chat/api/conversations/c1/messages/",
                [from, to, delay](const testing_support::RecordedRequest& r) {
                    const qint64 before =
                        r.query.hasQueryItem("before_seq") ? r.query.queryItemValue("before_seq").toLongLong() : to + 1;
                    const qint64 high = std::min(to, before - 1);
                    const qint64 low = std::max(from, high - 49);
                    // Newest first, as the service lists them.
                    Json list = Json::array();
                    for (const Json& m : wireMessages(low, high)) list.insert(list.begin(), m);
                    return FakeReply::json(200, {{"results", list}, {"has_more", low > from}}).after(delay);
                });
    }

    // Shows and activates a window: the program is in the foreground.
    void activate() {
        conversation::AppForeground::overrideState(std::nullopt);
        if (!window) window = std::make_unique<QWidget>();
        window->show();
        window->activateWindow();
        EXPECT_TRUE(testing_support::processEventsUntil([] { return conversation::AppForeground::isForeground(); }));
    }
    // The offscreen platform keeps its windows active: the background is announced.
    void deactivate() { conversation::AppForeground::overrideState(Qt::ApplicationInactive); }

    conversation::MessagesController& start(conversation::MessagesController::Timings timings = {}) {
        controller = shared::Controllers::put(std::make_unique<conversation::MessagesController>(timings),
                                              QStringLiteral("c1:1"));
        return *controller;
    }
    // Opens "c1" and waits for the first page and the conversation.
    conversation::MessagesController& open(conversation::MessagesController::Timings timings = {}) {
        start(timings).initMessages(QStringLiteral("c1"));
        EXPECT_TRUE(testing_support::processEventsUntil([&] {
            return !controller->isLoading.value() && controller->conversation.value() &&
                   realtimeServer.subscribedChannels().contains(QStringLiteral("chat:c1"));
        }));
        return *controller;
    }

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
        const QString marker = QStringLiteral("marker-%1").arg(++m_markers);
        Json other = wireMessage(marker, 1, QStringLiteral("bo"), QStringLiteral("x"));
        other["conversation_id"] = "elsewhere";
        bool seen = false;
        auto sub = shared::rootPersistentController().events().listen([&](const shared::EventViewModel& event) {
            if (const auto* m = event.dataAs<conversation_domain::MessageEntity>(); m && m->id == marker) seen = true;
        });
        publish(Json{{"event", "message.new"}, {"data", other}}, channel);
        EXPECT_TRUE(testing_support::processEventsUntil([&] { return seen; }));
    }

    QStringList rowIds() const {
        QStringList ids;
        for (const auto& row : controller->rowStore.rows()) ids << row.id;
        return ids;
    }
    int requests(const QString& method, const QString& path) const {
        int n = 0;
        for (const auto& r : http.requestsTo(path)) n += r.method == method.toLatin1();
        return n;
    }

    testing_support::FakeHttpServer http;
    testing_support::FakeRealtimeServer realtimeServer;
    common::ServiceLocator& locator = common::ServiceLocator::instance();
    std::shared_ptr<common::InMemorySecureStorage> storage = std::make_shared<common::InMemorySecureStorage>();
    std::shared_ptr<conversation_data::ConversationApiService> api;
    std::shared_ptr<conversation_data::ConversationRepositoryImpl> repository;
    std::shared_ptr<ServiceThreadQueries> queries;
    std::shared_ptr<websocket::RealtimeRepository> realtime;
    Json conversationJson;
    QStringList clearedToasts;
    std::unique_ptr<QWidget> window;
    conversation::MessagesController* controller = nullptr;

private:
    int m_markers = 0;
};
