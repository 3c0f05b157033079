#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "common/http/api_hosts.h"
#include "common/storage/secure_storage.h"
#include "squad_data/di/squad_data_module.h"
#include "squad_data/repositories/squad_repositories.h"
#include "squad_domain/usecases/agent_run_use_cases.h"
#include "squad_domain/usecases/agent_use_cases.h"
#include "squad_domain/usecases/get_card_pause_use_case.h"
#include "squad_domain/usecases/open_voice_session_use_case.h"
#include "squad_domain/usecases/parse_approval_payload_use_case.h"
#include "squad_domain/usecases/provider_use_cases.h"
#include "squad_domain/usecases/thread_use_cases.h"
#include "super_data/data_module.h"
#include "testing/await.h"
#include "testing/fake_http_server.h"

using namespace squad_data;
using namespace squad_domain;
using testing_support::await;
using testing_support::FakeReply;

namespace {

template <class T>
bool isLazySingleton(common::ServiceLocator& locator) {
    return locator.get<T>() && locator.get<T>() == locator.get<T>();
}

}  // namespace

TEST(SquadRegistration, TheStoreOpensFirstAndAFailureLeavesNothingRegistered) {
    QTemporaryDir dir;
    QFile blocker(dir.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    common::ServiceLocator locator;

    EXPECT_ANY_THROW(await(initSquadDi(locator, dir.filePath("file/obx-squad"))));

    EXPECT_FALSE(locator.isRegistered<store::Store>(kSquadStore));
    EXPECT_FALSE(locator.isRegistered<common::HttpClient>(kSquadDio));
    EXPECT_FALSE(locator.isRegistered<AgentsRepository>());
    EXPECT_FALSE(locator.isRegistered<GetAgentUseCase>());
}

TEST(SquadRegistration, EverythingIsRegisteredAndBuiltOnItsFirstLookup) {
    QTemporaryDir dir;
    common::ServiceLocator locator;
    await(initSquadDi(locator, dir.filePath("obx-squad")));
    ASSERT_TRUE(locator.isRegistered<store::Store>(kSquadStore));
    EXPECT_EQ(locator.get<store::Store>(kSquadStore)->directory(), dir.filePath("obx-squad"));
    // The clients need the shared network pieces, which come later in the
    // program's wiring: nothing has reached for them yet.
    EXPECT_THROW(locator.get<common::HttpClient>(kSquadDio), std::exception);

    super_data::registerNetworkDependencies(locator, std::make_shared<common::InMemorySecureStorage>());
    const auto first = locator.get<common::HttpClient>(kSquadDio);
    EXPECT_NE(first, locator.get<common::HttpClient>(kSquadDio));
    EXPECT_EQ(first->interceptors().size(), 4);
    EXPECT_EQ(locator.get<common::HttpClient>(kCommonSquadDio)->interceptors().size(), 3);
    EXPECT_EQ(first->options().connectTimeout, std::chrono::seconds(60));
    EXPECT_EQ(first->options().receiveTimeout, std::chrono::seconds(120));
    EXPECT_EQ(first->options().sendTimeout, std::chrono::seconds(60));

    EXPECT_TRUE(isLazySingleton<ProvidersLocalSource>(locator));
    EXPECT_TRUE(isLazySingleton<AgentsLocalSource>(locator));
    EXPECT_TRUE(isLazySingleton<ThreadsLocalSource>(locator));
    EXPECT_TRUE(isLazySingleton<CommonAgentsApiService>(locator));
    EXPECT_TRUE(isLazySingleton<AgentsApiService>(locator));
    EXPECT_TRUE(isLazySingleton<CardPauseApiService>(locator));
    EXPECT_TRUE(isLazySingleton<ChatApiService>(locator));
    EXPECT_TRUE(isLazySingleton<ProvidersApiService>(locator));
    EXPECT_TRUE(isLazySingleton<ThreadsApiService>(locator));
    EXPECT_TRUE(isLazySingleton<CardPauseRepository>(locator));
    EXPECT_TRUE(isLazySingleton<AgentsRepository>(locator));
    EXPECT_TRUE(isLazySingleton<ChatRepository>(locator));
    EXPECT_TRUE(isLazySingleton<ThreadRepository>(locator));
    EXPECT_TRUE(isLazySingleton<ProvidersRepository>(locator));

    EXPECT_TRUE(isLazySingleton<GetAgentUseCase>(locator));
    EXPECT_TRUE(isLazySingleton<GetDefaultAgentUseCase>(locator));
    EXPECT_TRUE(isLazySingleton<SyncAgentsUseCase>(locator));
    EXPECT_TRUE(isLazySingleton<StreamProvidersUseCase>(locator));
    EXPECT_TRUE(isLazySingleton<GetThreadMessagesUseCase>(locator));
    EXPECT_TRUE(isLazySingleton<GetThreadOptionsUseCase>(locator));
    EXPECT_TRUE(isLazySingleton<StreamRecentChatsUseCase>(locator));
    EXPECT_TRUE(isLazySingleton<SyncRecentChatsUseCase>(locator));
    EXPECT_TRUE(isLazySingleton<SyncProvidersUseCase>(locator));
    EXPECT_TRUE(isLazySingleton<StreamAgentsUseCase>(locator));
    EXPECT_TRUE(isLazySingleton<CancelRunUseCase>(locator));
    EXPECT_TRUE(isLazySingleton<OpenVoiceSessionUseCase>(locator));
    EXPECT_TRUE(isLazySingleton<ParseApprovalPayloadUseCase>(locator));
    EXPECT_TRUE(isLazySingleton<ResumeAgentRunUseCase>(locator));
    EXPECT_TRUE(isLazySingleton<ResumeChatUseCase>(locator));
    EXPECT_TRUE(isLazySingleton<StartAgentRunUseCase>(locator));
    EXPECT_TRUE(isLazySingleton<GetCardPauseUseCase>(locator));
}

TEST(SquadRegistration, TheAppTokenGoesOnlyWithTheSquadApplicationAndNothingGoesOverTheCommonClient) {
    testing_support::FakeHttpServer server;
    common::ApiHosts hosts = common::ApiHosts::defaults();
    hosts.squad = server.baseUrl() + QStringLiteral("squad/");
    common::ApiUrl::setHosts(hosts);
    QTemporaryDir dir;
    common::ServiceLocator locator;
    super_data::registerNetworkDependencies(locator, std::make_shared<common::InMemorySecureStorage>());
    await(locator.get<common::AuthLocalSource>()->setTokens("acc", "ref"));
    await(initSquadDi(locator, dir.filePath("obx-squad")));
    server.on("GET", "/squad/api/card-pause/", FakeReply::json(200, common::Json::object()));

    // Every REST service holds a client of its own.
    ASSERT_TRUE(locator.get<AgentsRepository>());
    EXPECT_NE(locator.get<CommonAgentsApiService>()->client(), locator.get<ThreadsApiService>()->client());

    auto session = locator.get<common::AuthSession>();
    const auto pause = locator.get<GetCardPauseUseCase>();
    session->setApps({{QStringLiteral("tms"), QStringLiteral("app-tms")}});
    ASSERT_TRUE(await(pause->call(1)).isRight());
    session->setApps({{QStringLiteral("squad"), QStringLiteral("app-squad")}});
    ASSERT_TRUE(await(pause->call(2)).isRight());

    ASSERT_EQ(server.requests().size(), 2);  // building the agents repository sent nothing
    EXPECT_FALSE(server.requests()[0].header("SAAS-APP-TOKEN"));
    EXPECT_EQ(server.requests()[1].header("SAAS-APP-TOKEN"), "app-squad");
    EXPECT_EQ(server.requests()[1].header("Authorization"), "Bearer acc");
}

// The agent store lives in the program's data folder, not among the user's
// documents: a store found in the documents folder moves there once, and
// a later start leaves the documents folder alone.
TEST(SquadRegistration, TheStoreMovesOutOfTheDocumentsFolderOnce) {
    const QString former = SquadDataModule::formerStoreDirectory();
    const QString target = SquadDataModule::defaultStoreDirectory();
    ASSERT_NE(former, target);
    EXPECT_TRUE(target.startsWith(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)));
    QDir(former).removeRecursively();
    QDir(target).removeRecursively();
    const auto cleanup = qScopeGuard([&] {
        QDir(former).removeRecursively();
        QDir(target).removeRecursively();
    });
    {
        // A store of an earlier version, with what it holds.
        auto old = await(store::Store::open(former));
        ASSERT_TRUE(old);
    }
    QFile kept(QDir(former).filePath(QStringLiteral("kept.txt")));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("agents");
    kept.close();
    const QStringList files = QDir(former).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);

    common::ServiceLocator locator;
    await(initSquadDi(locator));
    EXPECT_EQ(locator.get<store::Store>(kSquadStore)->directory(), target);
    EXPECT_FALSE(QFileInfo::exists(former));
    for (const QString& file : files) EXPECT_TRUE(QFileInfo::exists(QDir(target).filePath(file))) << file.toStdString();
    QFile moved(QDir(target).filePath(QStringLiteral("kept.txt")));
    ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
    EXPECT_EQ(moved.readAll(), "agents");

    // A folder of that name made later in the documents is the user's own.
    ASSERT_TRUE(QDir().mkpath(former));
    locator.reset();
    EXPECT_EQ(SquadDataModule::moveFormerStore(), target);
    EXPECT_TRUE(QFileInfo::exists(former));
}
