#include <gtest/gtest.h>

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "common/http/api_hosts.h"
#include "common/storage/secure_storage.h"
#include "data/data_module.h"
#include "data/modules/contacts/repositories/contact_repository_impl.h"
#include "data/modules/groups/repositories/group_repository_impl.h"
#include "data/modules/interactions/repositories/interactions_repository_impl.h"
#include "data/modules/media/repositories/media_repository_impl.h"
#include "data/modules/reminders/repositories/reminders_repository_impl.h"
#include "di/init_di.h"
#include "domain/modules/contacts/usecases/contact_use_cases.h"
#include "domain/modules/groups/usecases/group_use_cases.h"
#include "domain/modules/interactions/usecases/interaction_use_cases.h"
#include "domain/modules/media/usecases/media_use_cases.h"
#include "domain/modules/reminders/usecases/reminder_use_cases.h"
#include "super_data/data_module.h"
#include "testing/await.h"
#include "testing/fake_http_server.h"

using namespace data;
using namespace domain;
using common::Json;
using testing_support::await;
using testing_support::FakeReply;

namespace {

// A fresh locator with the shared network pieces, as the program's wiring
// has them before the relationship manager first opens.
struct Wiring {
    Wiring() {
        common::ApiHosts hosts = common::ApiHosts::defaults();
        hosts.relationship = server.baseUrl() + QStringLiteral("relationship/");
        hosts.core = server.baseUrl() + QStringLiteral("core/");
        common::ApiUrl::setHosts(hosts);
        super_data::registerNetworkDependencies(locator, std::make_shared<common::InMemorySecureStorage>());
    }
    void signIn() { await(locator.get<common::AuthLocalSource>()->setTokens("acc-w", "ref-w")); }
    QString storeDirectory() const { return dir.filePath(kNetworkingAppStoreName); }

    QTemporaryDir dir;
    testing_support::FakeHttpServer server;
    common::ServiceLocator locator;
};

template <class T>
bool isLazySingleton(common::ServiceLocator& locator) {
    return locator.get<T>() && locator.get<T>() == locator.get<T>();
}

}  // namespace

TEST(RelationshipWiring, TheStoreOpensFirstAndAFolderThatCannotBeOpenedRegistersNothing) {
    Wiring w;
    QFile blocker(w.dir.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    EXPECT_ANY_THROW(await(di::initDi(w.locator, w.dir.filePath("file/obx-networking_app2"))));
    EXPECT_FALSE(w.locator.isRegistered<store::Store>(kNetworkingAppStore));
    EXPECT_FALSE(w.locator.isRegistered<common::HttpClient>(kRelationshipDio));
    EXPECT_FALSE(w.locator.isRegistered<common::HttpClient>(kMediaDio));
    EXPECT_FALSE(w.locator.isRegistered<common::HttpClient>(kMainDio));
    EXPECT_FALSE(w.locator.isRegistered<RemindersRepository>());
    EXPECT_FALSE(w.locator.isRegistered<UploadFileUseCase>());
    EXPECT_FALSE(w.locator.isRegistered<AddReminderUseCase>());
}

// The store lives in the user's application-data folder, beside the
// session store, not in the documents folder.
TEST(RelationshipWiring, TheDefaultStoreFolderIsInTheApplicationData) {
    EXPECT_EQ(DataModule::defaultStoreDirectory(), store::Store::defaultDirectory("obx-networking_app2"));
    EXPECT_TRUE(DataModule::defaultStoreDirectory().startsWith(
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)));
    Wiring w;
    await(di::initDi(w.locator));
    EXPECT_EQ(w.locator.get<store::Store>(kNetworkingAppStore)->directory(), DataModule::defaultStoreDirectory());
}

TEST(RelationshipWiring, ClientsAreBuiltAnewAndEveryRestClientKeepsItsOwn) {
    Wiring w;
    await(di::initDi(w.locator, w.storeDirectory()));
    EXPECT_EQ(w.locator.get<store::Store>(kNetworkingAppStore)->directory(), w.storeDirectory());

    const auto first = w.locator.get<common::HttpClient>(kRelationshipDio);
    EXPECT_NE(first, w.locator.get<common::HttpClient>(kRelationshipDio));
    EXPECT_NE(w.locator.get<common::HttpClient>(kMediaDio), w.locator.get<common::HttpClient>(kMediaDio));
    EXPECT_NE(w.locator.get<common::HttpClient>(kMainDio), w.locator.get<common::HttpClient>(kMainDio));
    for (const QString& name : {kRelationshipDio, kMediaDio, kMainDio}) {
        const auto client = w.locator.get<common::HttpClient>(name);
        EXPECT_EQ(client->options().connectTimeout, std::chrono::seconds(60));
        EXPECT_EQ(client->options().receiveTimeout, std::chrono::seconds(120));
        EXPECT_EQ(client->options().sendTimeout, std::chrono::seconds(60));
    }
    EXPECT_EQ(first->options().baseUrl, w.server.baseUrl() + "relationship/");
    EXPECT_EQ(w.locator.get<common::HttpClient>(kMediaDio)->options().baseUrl, w.server.baseUrl() + "relationship/");
    EXPECT_EQ(w.locator.get<common::HttpClient>(kMainDio)->options().baseUrl, w.server.baseUrl() + "core/");

    // A REST client is one instance that keeps the one client it was built with.
    const auto reminders = w.locator.get<ReminderApiService>();
    EXPECT_EQ(reminders, w.locator.get<ReminderApiService>());
    EXPECT_EQ(reminders->client(), w.locator.get<ReminderApiService>()->client());
    EXPECT_NE(reminders->client(), w.locator.get<InteractionsApiService>()->client());
    EXPECT_NE(w.locator.get<MediaApiService>()->client(), w.locator.get<UnAuthMediaApiService>()->client());
    EXPECT_NE(w.locator.get<ContactsApiService>()->client(), w.locator.get<CrmContactsApiService>()->client());
    EXPECT_TRUE(isLazySingleton<ContactsApiService>(w.locator));
    EXPECT_TRUE(isLazySingleton<CrmContactsApiService>(w.locator));
    EXPECT_TRUE(isLazySingleton<GroupApiService>(w.locator));
    EXPECT_TRUE(isLazySingleton<ContactLocalSource>(w.locator));
    EXPECT_TRUE(isLazySingleton<GroupLocalSource>(w.locator));
    EXPECT_TRUE(isLazySingleton<ContactRepository>(w.locator));
    EXPECT_TRUE(isLazySingleton<GroupRepository>(w.locator));
    EXPECT_TRUE(isLazySingleton<StreamContactsUseCase>(w.locator));
    EXPECT_TRUE(isLazySingleton<SyncContactsUseCase>(w.locator));
    EXPECT_TRUE(isLazySingleton<RemoveGroupUseCase>(w.locator));

    EXPECT_TRUE(isLazySingleton<RemindersRepository>(w.locator));
    EXPECT_TRUE(isLazySingleton<MediaRepository>(w.locator));
    EXPECT_TRUE(isLazySingleton<InteractionsRepository>(w.locator));
    EXPECT_TRUE(isLazySingleton<AddInteractionUseCase>(w.locator));
    EXPECT_TRUE(isLazySingleton<UpdateInteractionUseCase>(w.locator));
    EXPECT_TRUE(isLazySingleton<LoadMediaUseCase>(w.locator));
    EXPECT_TRUE(isLazySingleton<UploadFileUseCase>(w.locator));
    EXPECT_TRUE(isLazySingleton<AddReminderUseCase>(w.locator));
    EXPECT_TRUE(isLazySingleton<DismissReminderUseCase>(w.locator));
    EXPECT_TRUE(isLazySingleton<GetMissedRemindersUseCase>(w.locator));
    EXPECT_TRUE(isLazySingleton<GetRemindersUseCase>(w.locator));
    EXPECT_TRUE(isLazySingleton<GetUpcomingRemindersUseCase>(w.locator));
    EXPECT_TRUE(isLazySingleton<GetWeekRemindersUseCase>(w.locator));
    EXPECT_TRUE(isLazySingleton<UpdateRecurrenceUseCase>(w.locator));
    EXPECT_TRUE(isLazySingleton<UpdateReminderUseCase>(w.locator));
}

TEST(RelationshipWiring, TheApplicationTokenGoesOnlyWithANetworkingApplication) {
    Wiring w;
    w.signIn();
    await(di::initDi(w.locator, w.storeDirectory()));
    w.server.on("GET", "/relationship/reminders/", FakeReply::json(200, Json{{"results", Json::array()}}));
    const auto list = w.locator.get<GetRemindersUseCase>();
    auto session = w.locator.get<common::AuthSession>();

    session->setApps({{QStringLiteral("tms"), QStringLiteral("app-tms")}});
    ASSERT_TRUE(await(list->call()).isRight());
    session->setApps({{QStringLiteral("tms"), QStringLiteral("app-tms")},
                      {QStringLiteral("networking"), QStringLiteral("app-networking-1")}});
    ASSERT_TRUE(await(list->call()).isRight());

    ASSERT_EQ(w.server.requests().size(), 2);
    EXPECT_FALSE(w.server.requests()[0].header("SAAS-APP-TOKEN"));
    EXPECT_EQ(w.server.requests()[1].header("SAAS-APP-TOKEN"), "app-networking-1");
    for (const auto& request : w.server.requests()) {
        EXPECT_EQ(request.header("Authorization"), "Bearer acc-w");
        EXPECT_EQ(request.header("app-platform"), "");
        EXPECT_TRUE(request.header("user-agent"));
    }
}

// Without stored tokens nothing goes to the relationship or core service:
// the call fails with 401 and no body. An upload on "media_dio" is sent all
// the same, and never with credentials.
TEST(RelationshipWiring, WithoutTokensOnlyTheUploadIsSent) {
    Wiring w;
    await(di::initDi(w.locator, w.storeDirectory()));
    w.locator.get<common::AuthSession>()->setApps({{QStringLiteral("networking"), QStringLiteral("app-networking-1")}});

    const auto listed = await(w.locator.get<GetRemindersUseCase>()->call());
    ASSERT_TRUE(listed.isLeft());
    const auto* failure = listed.left()->as<common::ServerFailure>();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->statusCode(), 401);
    EXPECT_FALSE(failure->errorObject());
    EXPECT_THROW(await(w.locator.get<common::HttpClient>(kMainDio)->get(QStringLiteral("users/me/"))),
                 common::HttpException);
    EXPECT_TRUE(w.server.requests().isEmpty());

    QFile picture(w.dir.filePath("p.png"));
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.write("png");
    picture.close();
    w.server.on("PUT", "/storage/p.png", FakeReply::empty(200));
    const auto upload = w.locator.get<LoadMediaUseCase>();
    ASSERT_TRUE(await(upload->call({w.server.baseUrl() + "storage/p.png", picture.fileName()})).isRight());
    w.signIn();  // signed in now, and still nothing of it goes with an upload
    ASSERT_TRUE(await(upload->call({w.server.baseUrl() + "storage/p.png", picture.fileName()})).isRight());
    ASSERT_EQ(w.server.requests().size(), 2);
    for (const auto& put : w.server.requests()) {
        EXPECT_EQ(put.method, "PUT");
        EXPECT_FALSE(put.header("Authorization"));
        EXPECT_FALSE(put.header("SAAS-APP-TOKEN"));
        EXPECT_EQ(put.body, "png");
    }
}
