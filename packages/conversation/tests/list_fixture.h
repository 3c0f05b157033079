/*
 * Builds a complete signed-in chat client in one struct and takes it down again, so that a test
 * needs only a ListFixture to drive the conversation list. The constructor's steps lean on each
 * other: hosts and empty registries, the data layers, the sign-in, the chat module, the realtime
 * connection, and last the shortened timings and the request record. A test then calls start() for
 * the controller, publish() to send it frames and requests() to count what it asked. The service
 * locator, the controllers and the lifecycle state outlive a test, so the destructor resets them
 * for the next one.
 */
#pragma once

// The conversation list against the stand-in services on 127.0.0.1: the
// sample user signed in through the program's own data layer, the chat
// module wired as it starts (the chat cache in a temporary folder) and the
// realtime client connected to the stand-in's realtime server.
#include <chrono>

#include <QSignalSpy>
#include <QTemporaryDir>

#include "auth_data/repositories/auth_repository_impl.h"
#include "auth_domain/di/auth_domain_module.h"
#include "auth_domain/usecases/login_use_case.h"
#include "common/http/api_hosts.h"
#include "common/service_locator.h"
#include "common/session/application_type.h"
#include "common/session/auth_session.h"
#include "common/storage/auth_local_source.h"
#include "common/storage/secure_storage.h"
#include "conversation/controllers/messages_controller.h"
#include "conversation/hooks/neighbour_hooks.h"
#include "conversation/list/chat_settings.h"
#include "conversation/list/conversations_controller.h"
#include "conversation_data/di/conversation_data_module.h"
#include "conversation_domain/di/conversation_domain_module.h"
#include "conversation_domain/usecases/conversation_command_use_cases.h"
#include "conversation_domain/usecases/conversation_query_use_cases.h"
#include "shared/framework/app_lifecycle.h"
#include "shared/framework/app_module.h"
#include "shared/framework/controller.h"
#include "shared/framework/root_persistent_controller.h"
#include "shared/framework/translations.h"
#include "standin/chat_service.h"
#include "standin/standin_services.h"
#include "super_data/data_module.h"
#include "super_data/di/device_manager_module.h"
#include "super_data/super_data_dependencies.h"
#include "super_domain/di/device_manager_domain_module.h"
#include "super_domain/super_domain_dependencies.h"
#include "super_domain/usecases/current_user_use_cases.h"
#include "super_domain/usecases/organization_use_cases.h"
#include "testing/await.h"
#include "websocket/repositories/realtime_repository.h"
#include "websocket/websocket_module.h"

using namespace std::chrono_literals;

inline const QString kDemoSso = QStringLiteral("sso-demo-1");
inline const QString kLeeSso = QStringLiteral("sso-demo-2");

// The signed-in user as the app-wide provider gives it.
class ListUser : public shared::Controller, public shared::ICurrentUserProvider {
public:
    explicit ListUser(const QString& ssoId) {
        shared::CurrentUserModel user;
        user.ssoId = ssoId;
        m_user.set(user);
    }
    const shared::Rx<std::optional<shared::CurrentUserModel>>& coreUserModel() const override { return m_user; }

private:
    // Set once in the constructor and given out only as a const reference, so the user stays the
    // same for the whole test.
    shared::Rx<std::optional<shared::CurrentUserModel>> m_user;
};

struct ListFixture {
    ListFixture() {
        // EXPECT and not ASSERT: a fatal assertion returns from its function, which gtest does not
        // allow in a constructor.
        EXPECT_TRUE(services.isListening());
        services.addSampleData();
        services.setConsole([this](const QString& line) { console << line; });
        common::ApiUrl::setHosts(services.hosts());
        locator.reset();
        shared::Controllers::reset();
        shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en"));

        super_data::registerNetworkDependencies(locator, storage);
        testing_support::await(
            super_data::configureSuperDataDependencies(locator, dir.filePath(QStringLiteral("store"))));
        super_data::registerDeviceManagerDependencies(locator);
        // Lazy: the lambda runs at the first request for the repository, so the two things it
        // takes from the locator need to be there only by then.
        locator.registerLazySingleton<auth_domain::AuthRepository>([](common::ServiceLocator& l) {
            return std::make_shared<auth_data::AuthRepositoryImpl>(l.get<auth_data::AuthApiService>(),
                                                                   l.get<common::AuthLocalSource>());
        });
        auth_domain::configureAuthDomainDependencies(locator);
        super_domain::configureSuperDomainDependencies(locator);
        super_domain::configureDeviceManagerDomainDependencies(locator);
        // Comes after all the registrations its use cases are resolved from, and before the chat
        // module and the realtime connection are set up.
        signIn();
        testing_support::await(
            conversation_data::configureDependencies(locator, dir.filePath(conversation_data::kConversationStoreName)));
        conversation_domain::init(locator);
        websocket::configureWebsocketDependencies(locator);
        testing_support::await(locator.get<websocket::RealtimeRepository>()->connect(kDemoSso));
        // connect() returning is not enough. A frame published before the server lists the
        // subscription would not reach the client, so the constructor waits for the channel
        // itself.
        EXPECT_TRUE(testing_support::processEventsUntil(
            [&] { return services.realtime().subscribedChannels().contains(userChannel()); }, 10s));
        shared::Controllers::putAs<shared::ICurrentUserProvider>(std::make_unique<ListUser>(kDemoSso));
        shared::AppLifecycle::overrideState(shared::AppLifecycleState::resumed);
        // The toasts' own tests use the desktop's; here clearing is only noted.
        conversation::ChatNotifications::of()->clearHook = [this](QString id, std::optional<qint64>) -> QCoro::Task<> {
            clearedToasts << id;
            co_return;
        };
        // Short enough for tests to wait out. The tests' own waits are chosen to fit: 300 ms
        // covers the summary delay of 100 ms, 650 ms the stale time of 600 ms, and 250 ms the
        // spacing of 200 ms. Change them together.
        timings().summaryDelay = 100ms;
        timings().searchDelay = 100ms;
        timings().resync = {std::chrono::milliseconds(600), std::chrono::milliseconds(200)};
        // Switched on last, after the setup's own traffic. requests() and requestsStartingWith()
        // read this record.
        services.server().setRecording(true);
    }

    ~ListFixture() {
        // The controllers go first, while the locator and the services they were built on still
        // exist.
        shared::Controllers::reset();
        shared::AppLifecycle::overrideState(std::nullopt);
        // The open conversation is process-wide and some tests leave it set; the next test would
        // start with a thread open.
        conversation::OpenThread::of().conversationId.reset();
        // The repository is fetched from the locator, so this has to precede locator.reset(). The
        // flush after it lets queued work run while the registrations are still there.
        testing_support::await(locator.get<websocket::RealtimeRepository>()->disconnect());
        testing_support::flushEvents();
        locator.reset();
    }

    // A reference to the values the kept controller uses, so an assignment through it changes them
    // in place.
    static conversation::ConversationsController::Timings& timings() {
        return conversation::ConversationsController::keptTimings();
    }
    static QString userChannel() { return QStringLiteral("user:") + kDemoSso; }

    // A void method because the ASSERT macros need one. Signs in, loads the user into the
    // organisation, then waits for the organisation's applications and hands their tokens to the
    // session.
    void signIn() {
        auto login = locator.get<auth_domain::LoginUseCase>();
        ASSERT_TRUE(testing_support::await(login->call(auth_domain::LoginParams{QStringLiteral("demo@quorvel.test"),
                                                                                QStringLiteral("quorvel-demo"),
                                                                                QStringLiteral("northwind")}))
                        .isRight());
        ASSERT_TRUE(testing_support::await(locator.get<super_domain::SyncCurrentUserUseCase>()->call(
                                               super_domain::SyncCurrentUserParams{QStringLiteral("northwind")}))
                        .isRight());
        QObject context;
        QList<common::App> apps;
        auto subscription = locator.get<super_domain::StreamApplicationsUseCase>()
                                ->callStream({QStringLiteral("northwind")})
                                .listen(
                                    [&](const QList<super_domain::ApplicationEntity>& list) {
                                        // A stream can deliver more than once; clearing makes the
                                        // latest list replace the earlier one instead of adding to
                                        // it.
                                        apps.clear();
                                        for (const auto& app : list)
                                            apps.push_back({common::applicationTypeValue(app.type), app.token});
                                    },
                                    &context);
        // An empty first delivery does not end the wait.
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return !apps.isEmpty(); }));
        locator.get<common::AuthSession>()->setApps(apps);
    }

    // The kept controller once its first page and the summary are in.
    conversation::ConversationsController& start() {
        auto& list = conversation::ConversationsController::kept();
        // All three conditions are needed: cached rows can show while the first page is still
        // loading, and the summary is a separate request.
        EXPECT_TRUE(testing_support::processEventsUntil([&] {
            return !list.isLoading.value() && !list.conversations.isEmpty() &&
                   conversation::ConversationsController::unreadSummary().value().has_value();
        }));
        return list;
    }

    // The id of the user's conversation of that title, as the service lists it.
    QString idOf(const QString& title) {
        conversation_domain::GetConversationsUseCaseParams params;
        // The search only narrows the page; the loop below still compares the full title, as a
        // search may match others too. The title is the service's own, not the row's capitalised
        // one.
        params.search = title;
        params.agents = true;
        params.limit = 200;
        const auto page =
            testing_support::await(locator.get<conversation_domain::GetConversationsUseCase>()->call(params));
        if (page.isRight())
            for (const auto& c : page.right().conversations)
                if (c.title == title) return c.id;
        // Not fatal: the test goes on with an empty id and fails at its next check too.
        ADD_FAILURE() << "no conversation " << title.toStdString();
        return QString();
    }

    void publish(const common::Json& frame) {
        services.realtime().publish(userChannel(), QByteArray::fromStdString(frame.dump()));
    }

    // What the stand-in's chat service answers the user's request.
    testing_support::FakeReply standinReply(const QString& path, const testing_support::RecordedRequest& r) {
        const standin::User* me = nullptr;
        for (const standin::User& u : services.users())
            if (u.ssoId == kDemoSso) me = &u;
        const auto organization = services.organization(QStringLiteral("northwind"));
        // An unknown user or organisation becomes id 0 instead of a null access.
        const standin::ChatService::Caller caller{me ? me->id : 0, kDemoSso, organization ? organization->id : 0};
        // Cuts the leading "/chat/", so "/chat/api/conversations/" is handled as
        // "api/conversations/".
        return services.chat().handle(path.mid(QStringLiteral("/chat/").size()), r, caller, services.users());
    }
    // The stand-in answers `path` (under "/chat/") as ever, but only after
    // `delay`; `when` picks the requests to hold (all by default).
    void delayChat(const QByteArray& method, const QString& path, std::chrono::milliseconds delay,
                   std::function<bool(const testing_support::RecordedRequest&)> when = {}) {
        // The handler outlives this call, so path, delay and when are captured by value.
        services.server().on(method, path, [this, path, delay, when](const testing_support::RecordedRequest& r) {
            // The answer is worked out when the request arrives and only its delivery waits, so a
            // change made during the delay does not show in it.
            const auto reply = standinReply(path, r);
            // With no `when` each request is held; with one, a request it returns false for is
            // answered at once.
            return when && !when(r) ? reply : reply.after(delay);
        });
    }

    int requests(const char* method, const QString& path) {
        int n = 0;
        // Adds one for each match. The path is compared whole and without its query, so
        // "/chat/api/conversations/" counts pages of every tab but not "unread-summary/" below it.
        for (const auto& r : services.server().requests()) n += r.method == method && r.path == path;
        return n;
    }
    int requestsStartingWith(const char* method, const QString& prefix) {
        int n = 0;
        for (const auto& r : services.server().requests()) n += r.method == method && r.path.startsWith(prefix);
        return n;
    }

    // Declared first and so destroyed last, after the destructor's body has disconnected the
    // client.
    standin::StandinServices services;
    QStringList console;
    QStringList clearedToasts;
    // A new folder for each fixture, so no test finds another's store or chat cache.
    QTemporaryDir dir;
    common::ServiceLocator& locator = common::ServiceLocator::instance();
    std::shared_ptr<common::InMemorySecureStorage> storage = std::make_shared<common::InMemorySecureStorage>();
};
