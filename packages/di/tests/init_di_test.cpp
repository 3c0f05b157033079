/*
 * Runs the relationship manager's wiring against a temporary store folder and a fake HTTP server,
 * then looks services up in the locator to see what was registered and how long each instance
 * lives. The tests share `Wiring`, which supplies the network pieces that must be there before
 * `initDi` runs; the compile-time helpers after it check lifetimes for whole lists of types. The
 * last two tests go further and send requests through use cases, reading the server's record to
 * see which credentials went out. Between them they cover a store that fails to open, the default
 * folder, client settings, lifetimes and request headers.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "common/http/api_hosts.h"
#include "common/storage/secure_storage.h"
#include "data/data_module.h"
#include "data/modules/app_user/repositories/app_user_repository_impl.h"
#include "data/modules/contacts/repositories/contact_repository_impl.h"
#include "data/modules/groups/repositories/group_repository_impl.h"
#include "data/modules/interactions/repositories/interactions_repository_impl.h"
#include "data/modules/media/repositories/media_repository_impl.h"
#include "data/modules/notifications/repositories/notification_repository_impl.h"
#include "data/modules/reminders/local/reminders_local_sources.h"
#include "data/modules/reminders/repositories/reminders_repository_impl.h"
#include "data/modules/tags/repositories/tags_repository_impl.h"
#include "data/modules/templates/repositories/templates_repository_impl.h"
#include "data/modules/user_settings/repositories/user_settings_repository_impl.h"
#include "di/init_di.h"
#include "domain/modules/app_user/usecases/app_user_use_cases.h"
#include "domain/modules/contacts/usecases/contact_use_cases.h"
#include "domain/modules/groups/usecases/group_use_cases.h"
#include "domain/modules/interactions/usecases/interaction_use_cases.h"
#include "domain/modules/media/usecases/media_use_cases.h"
#include "domain/modules/notifications/usecases/notification_use_cases.h"
#include "domain/modules/reminders/usecases/reminder_use_cases.h"
#include "domain/modules/tags/usecases/tag_use_cases.h"
#include "domain/modules/templates/usecases/template_use_cases.h"
#include "domain/modules/user_settings/usecases/user_settings_use_cases.h"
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
    // Members are initialised before this body runs, so the server already has an address to build
    // the hosts from. `baseUrl()` ends in a slash, hence the plain joining with "relationship/"
    // and "core/". `setHosts` is called on the class, not on an object, so the hosts aren't tied
    // to this locator: a second `Wiring` alive at the same time would redirect the first one's
    // addresses too.
    Wiring() {
        common::ApiHosts hosts = common::ApiHosts::defaults();
        hosts.relationship = server.baseUrl() + QStringLiteral("relationship/");
        hosts.core = server.baseUrl() + QStringLiteral("core/");
        common::ApiUrl::setHosts(hosts);
        super_data::registerNetworkDependencies(locator, std::make_shared<common::InMemorySecureStorage>());
    }
    // Needs just the network registrations made in the constructor, so it can be called before
    // `initDi` or after it. The access token "acc-w" is the one expected later as "Bearer acc-w".
    void signIn() { await(locator.get<common::AuthLocalSource>()->setTokens("acc-w", "ref-w")); }
    // Gives a path inside the temporary folder without creating anything there; opening the store
    // is left to `initDi`.
    QString storeDirectory() const { return dir.filePath(kNetworkingAppStoreName); }

    // The order of these members matters at the end of a test: they are destroyed in reverse, so
    // the locator lets go of its services first, then the server goes, and the folder is removed
    // last, after the locator has dropped its reference to the store inside it.
    QTemporaryDir dir;
    testing_support::FakeHttpServer server;
    common::ServiceLocator locator;
};

// Looks the type up without a name, checks that the result isn't null, then compares two further
// lookups. The temporaries live until the end of the full expression, so a factory that builds
// anew can't pass by reusing the address of an instance that was just freed.
template <class T>
bool isLazySingleton(common::ServiceLocator& locator) {
    // The null check comes first because two null results would compare equal and pass as a
    // singleton.
    return locator.get<T>() && locator.get<T>() == locator.get<T>();
}

// A lazy singleton built as `Impl`.
template <class T, class Impl>
bool isLazySingletonOf(common::ServiceLocator& locator) {
    // The cast yields a null pointer when the instance is of another class, and `&&` turns that
    // into false. Checking the lifetime first means the cast looks at the same instance other
    // callers get.
    return isLazySingleton<T>(locator) && std::dynamic_pointer_cast<Impl>(locator.get<T>());
}

// Gives the names of the types that fail the check, in the order listed; an empty list means that
// they passed. `names` must hold the same types in the same order, separated by commas, because a
// name is found purely by its position.
template <class... T>
QStringList notLazySingletons(common::ServiceLocator& locator, const char* names) {
    // The text keeps a space after the comma: "AddTagUseCase, GetTagsUseCase" splits into
    // "AddTagUseCase" and " GetTagsUseCase", which is why the name is trimmed when it is reported.
    // A type with a comma in its own template arguments would be cut in two and shift the names
    // after it.
    const QStringList all = QString::fromLatin1(names).split(u',', Qt::SkipEmptyParts);
    QStringList failing;
    // Counts along with the fold below, which the comma operator runs from left to right. If the
    // third type fails, `i` is 2 and `all.value(2)` is added; the increment happens whether the
    // check passes or not, so later names stay in step. Both branches of the conditional are void
    // to give it a single type.
    qsizetype i = 0;
    ((isLazySingleton<T>(locator) ? void() : void(failing << all.value(i).trimmed()), ++i), ...);
    return failing;
}

// Writes the list once and uses it twice, as template arguments and as text, so types and names
// can't drift apart. Turning the arguments into text reduces a line break between them to one
// space, so a list may run over several lines.
#define LAZY_SINGLETONS(locator, ...) notLazySingletons<__VA_ARGS__>(locator, #__VA_ARGS__)

}  // namespace

// `initDi` awaits the data registrations before it calls the domain ones, so an exception from the
// store also skips the use cases.
TEST(RelationshipWiring, TheStoreOpensFirstAndAFolderThatCannotBeOpenedRegistersNothing) {
    Wiring w;
    // A regular file stands where the store path needs a folder. "file/obx-networking_app2"
    // therefore can't be created, whichever user runs the test.
    QFile blocker(w.dir.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    // The failure must travel out of the awaited task as an exception rather than end in a
    // half-finished wiring.
    EXPECT_ANY_THROW(await(di::initDi(w.locator, w.dir.filePath("file/obx-networking_app2"))));
    // The lookups below take samples from the store, the named clients, the repositories and the
    // use cases, so a registration made ahead of the store's opening would show up here.
    // `isRegistered` asks without building anything.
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
    // Leaving the folder out passes an empty `QString`, which stands for the default, so this
    // store opens outside the temporary folder of `Wiring`.
    await(di::initDi(w.locator));
    EXPECT_EQ(w.locator.get<store::Store>(kNetworkingAppStore)->directory(), DataModule::defaultStoreDirectory());
}

TEST(RelationshipWiring, ClientsAreBuiltAnewAndEveryRestClientKeepsItsOwn) {
    Wiring w;
    await(di::initDi(w.locator, w.storeDirectory()));
    EXPECT_EQ(w.locator.get<store::Store>(kNetworkingAppStore)->directory(), w.storeDirectory());

    // Held in a variable because its address is compared with a later lookup and its options are
    // read further down.
    const auto first = w.locator.get<common::HttpClient>(kRelationshipDio);
    EXPECT_NE(first, w.locator.get<common::HttpClient>(kRelationshipDio));
    EXPECT_NE(w.locator.get<common::HttpClient>(kMediaDio), w.locator.get<common::HttpClient>(kMediaDio));
    EXPECT_NE(w.locator.get<common::HttpClient>(kMainDio), w.locator.get<common::HttpClient>(kMainDio));
    // A new client is built for every lookup, so the limits have to come from the registration
    // itself; setting them on one instance would not reach the next.
    for (const QString& name : {kRelationshipDio, kMediaDio, kMainDio}) {
        const auto client = w.locator.get<common::HttpClient>(name);
        EXPECT_EQ(client->options().connectTimeout, std::chrono::seconds(60));
        EXPECT_EQ(client->options().receiveTimeout, std::chrono::seconds(120));
        EXPECT_EQ(client->options().sendTimeout, std::chrono::seconds(60));
    }
    EXPECT_EQ(first->options().baseUrl, w.server.baseUrl() + "relationship/");
    // The media client shares the relationship address and differs in how it treats credentials;
    // the main client is the one that points at the core service.
    EXPECT_EQ(w.locator.get<common::HttpClient>(kMediaDio)->options().baseUrl, w.server.baseUrl() + "relationship/");
    EXPECT_EQ(w.locator.get<common::HttpClient>(kMainDio)->options().baseUrl, w.server.baseUrl() + "core/");

    // A REST client is one instance that keeps the one client it was built with.
    const auto reminders = w.locator.get<ReminderApiService>();
    EXPECT_EQ(reminders, w.locator.get<ReminderApiService>());
    EXPECT_EQ(reminders->client(), w.locator.get<ReminderApiService>()->client());
    // Both services talk to the relationship service, yet hold separate clients. This follows from
    // a client being built anew at each lookup, and it keeps a change to one service's client from
    // reaching another's.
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

// The whole wiring: the store as one instance, the three clients built anew
// at every lookup, and every other row a lazy singleton of its
// implementation; every use case with an operation, likewise.
TEST(RelationshipWiring, EveryRegisteredServiceHasItsLifetime) {
    Wiring w;
    await(di::initDi(w.locator, w.storeDirectory()));
    EXPECT_EQ(w.locator.get<store::Store>(kNetworkingAppStore), w.locator.get<store::Store>(kNetworkingAppStore));
    for (const QString& name : {kRelationshipDio, kMediaDio, kMainDio})
        EXPECT_NE(w.locator.get<common::HttpClient>(name), w.locator.get<common::HttpClient>(name))
            << name.toStdString();

    // The double parentheses are needed: the preprocessor doesn't treat angle brackets as
    // grouping, so the comma between the two template arguments would otherwise split the macro's
    // argument.
    EXPECT_TRUE((isLazySingletonOf<TemplatesDataService, TemplatesDataServiceImpl>(w.locator)));
    EXPECT_TRUE((isLazySingletonOf<TagLocalSource, TagLocalSourceImpl>(w.locator)));
    EXPECT_TRUE((isLazySingletonOf<RemindersLocalSources, RemindersLocalSourcesImpl>(w.locator)));
    EXPECT_TRUE((isLazySingletonOf<AppUserLocalSource, AppUserLocalSourceImpl>(w.locator)));
    EXPECT_TRUE((isLazySingletonOf<NotificationLocalSource, NotificationLocalSourceImpl>(w.locator)));
    EXPECT_TRUE((isLazySingletonOf<SettingsLocaleSource, SettingsLocaleSourceImpl>(w.locator)));
    EXPECT_TRUE((isLazySingletonOf<GroupLocalSource, GroupLocalSourceImpl>(w.locator)));
    EXPECT_TRUE((isLazySingletonOf<ContactLocalSource, ContactLocalSourceImpl>(w.locator)));
    EXPECT_TRUE((isLazySingletonOf<TemplatesLocalSource, TemplatesLocalSourceImpl>(w.locator)));
    EXPECT_TRUE((isLazySingletonOf<TagRepository, TagsRepositoryImpl>(w.locator)));
    EXPECT_TRUE((isLazySingletonOf<NotificationRepository, NotificationRepositoryImpl>(w.locator)));
    EXPECT_TRUE((isLazySingletonOf<RemindersRepository, RemindersRepositoryImpl>(w.locator)));
    EXPECT_TRUE((isLazySingletonOf<ContactRepository, ContactRepositoryImpl>(w.locator)));
    EXPECT_TRUE((isLazySingletonOf<GroupRepository, GroupRepositoryImpl>(w.locator)));
    EXPECT_TRUE((isLazySingletonOf<AppUserRepository, AppUserRepositoryImpl>(w.locator)));
    EXPECT_TRUE((isLazySingletonOf<MediaRepository, MediaRepositoryImpl>(w.locator)));
    EXPECT_TRUE((isLazySingletonOf<UserSettingsRepository, UserSettingsRepositoryImpl>(w.locator)));
    EXPECT_TRUE((isLazySingletonOf<TemplatesRepository, TemplatesRepositoryImpl>(w.locator)));
    EXPECT_TRUE((isLazySingletonOf<InteractionsRepository, InteractionsRepositoryImpl>(w.locator)));

    // The inner parentheses matter here as well. `EXPECT_EQ` hands its arguments to a further
    // macro after `LAZY_SINGLETONS` has been expanded, and the commas of the type list would then
    // count as argument separators. Comparing with an empty list, not a flag, leaves the failing
    // names in the result.
    EXPECT_EQ((LAZY_SINGLETONS(w.locator, AppUserApiService, ContactsApiService, CrmContactsApiService, GroupApiService,
                               InteractionsApiService, MediaApiService, NotificationApiService, ReminderApiService,
                               TagApiService, UserSettingApiService, UnAuthMediaApiService)),
              QStringList());
    // The REST clients of the relationship service share none of their clients.
    EXPECT_NE(w.locator.get<TagApiService>()->client(), w.locator.get<AppUserApiService>()->client());
    EXPECT_NE(w.locator.get<NotificationApiService>()->client(), w.locator.get<UserSettingApiService>()->client());

    EXPECT_EQ((LAZY_SINGLETONS(w.locator, AddInteractionUseCase, UpdateInteractionUseCase, AddTagUseCase,
                               DeleteTagUseCase, EditTagUseCase, StreamTagsUseCase, GetTagsUseCase)),
              QStringList());
    EXPECT_EQ(
        (LAZY_SINGLETONS(w.locator, CreateContactUseCase, GetLeadContactsUseCase, GetOpportunityContactsUseCase,
                         StreamCrmContactsUseCase, DeleteContactUseCase, GetAllContactsUseCase, GetConnectionsUseCase,
                         GetContactDetailsUseCase, GetContactsIdsUseCase, GetContactsUseCase, GetDeviceContactsUseCase,
                         GetMappedContactsUseCase, GetRecentContactsUseCase, GetSharableLinkUseCase,
                         StreamGroupContactsUseCase, StreamContactsUseCase, StreamRecentContactsUseCase,
                         SyncContactsUseCase, UpdateContactUseCase)),
        QStringList());
    EXPECT_EQ((LAZY_SINGLETONS(w.locator, GetSummaryUseCase, GetTutorialsPassedUseCase, SetTutorialsPassedUseCase,
                               AddGroupUseCase, EditGroupUseCase, GetAllGroupsUseCase, GetGroupDetailsUseCase,
                               RemoveGroupUseCase, StreamGroupsUseCase, SyncGroupsUseCase)),
              QStringList());
    EXPECT_EQ((LAZY_SINGLETONS(w.locator, AddTemplateUseCase, DeleteTemplateUseCase, GetDefaultTemplatesUseCase,
                               GetUserTemplatesUseCase, UpdateTemplateUseCase, GetAllTemplatesUseCase, LoadMediaUseCase,
                               UploadFileUseCase)),
              QStringList());
    EXPECT_EQ((LAZY_SINGLETONS(w.locator, AddReminderUseCase, DismissReminderUseCase, GetMissedRemindersUseCase,
                               GetRemindersUseCase, GetUpcomingRemindersUseCase, GetWeekRemindersUseCase,
                               UpdateRecurrenceUseCase, UpdateReminderUseCase, GetShareLinkUseCase,
                               StreamAppUserUseCase, SyncAppUserUseCase, UpdateAppUserUseCase,
                               StreamNotificationsUseCase, SyncNotificationsUseCase)),
              QStringList());
}

// One use case is called twice with different application lists, and the two recorded requests are
// compared.
TEST(RelationshipWiring, TheApplicationTokenGoesOnlyWithANetworkingApplication) {
    Wiring w;
    w.signIn();
    await(di::initDi(w.locator, w.storeDirectory()));
    // An empty result list is enough for the call to succeed, since the test is about the
    // request's headers.
    w.server.on("GET", "/relationship/reminders/", FakeReply::json(200, Json{{"results", Json::array()}}));
    // Looked up once, before the applications are set. The token in the second request therefore
    // has to be read when the request is made, not when the client is built.
    const auto list = w.locator.get<GetRemindersUseCase>();
    auto session = w.locator.get<common::AuthSession>();

    session->setApps({{QStringLiteral("tms"), QStringLiteral("app-tms")}});
    ASSERT_TRUE(await(list->call()).isRight());
    // The list is given whole, with "tms" again, so the second request shows that the "networking"
    // token is picked by its key and not by its place.
    session->setApps({{QStringLiteral("tms"), QStringLiteral("app-tms")},
                      {QStringLiteral("networking"), QStringLiteral("app-networking-1")}});
    ASSERT_TRUE(await(list->call()).isRight());

    // Stops the test here if a request is missing, as the lines below index the list. Requests are
    // in the order they arrived: 0 was made with "tms" alone, 1 with both applications.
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
    // An application token is available from the start, so what holds the calls back is the
    // missing sign-in and not a missing application.
    w.locator.get<common::AuthSession>()->setApps({{QStringLiteral("networking"), QStringLiteral("app-networking-1")}});

    const auto listed = await(w.locator.get<GetRemindersUseCase>()->call());
    ASSERT_TRUE(listed.isLeft());
    // Gives null for a failure of another kind, so the pointer is checked before its status is
    // read.
    const auto* failure = listed.left()->as<common::ServerFailure>();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->statusCode(), 401);
    EXPECT_FALSE(failure->errorObject());
    // A use case returns its failure as the left side of a result; a client used directly throws
    // it instead.
    EXPECT_THROW(await(w.locator.get<common::HttpClient>(kMainDio)->get(QStringLiteral("users/me/"))),
                 common::HttpException);
    // Placed after both calls to cover the two services at once. It also shows that the 401 was
    // produced on this side, as the server had no part in it.
    EXPECT_TRUE(w.server.requests().isEmpty());

    QFile picture(w.dir.filePath("p.png"));
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.write("png");
    // Closing writes out the buffered bytes; the upload reads the file by its path and would
    // otherwise find it empty.
    picture.close();
    // The upload address is absolute and lies outside "relationship/", so the client must use it
    // as it stands and not append it to its base address.
    w.server.on("PUT", "/storage/p.png", FakeReply::empty(200));
    const auto upload = w.locator.get<LoadMediaUseCase>();
    ASSERT_TRUE(await(upload->call({w.server.baseUrl() + "storage/p.png", picture.fileName()})).isRight());
    w.signIn();  // signed in now, and still nothing of it goes with an upload
    ASSERT_TRUE(await(upload->call({w.server.baseUrl() + "storage/p.png", picture.fileName()})).isRight());
    // Exactly the two uploads, one before the sign-in and one after it, because the refused calls
    // above left no request behind.
    ASSERT_EQ(w.server.requests().size(), 2);
    for (const auto& put : w.server.requests()) {
        EXPECT_EQ(put.method, "PUT");
        // Both headers could have been filled for the second upload, with the tokens stored and
        // the "networking" application set, so their absence comes from the client and not from a
        // lack of credentials.
        EXPECT_FALSE(put.header("Authorization"));
        EXPECT_FALSE(put.header("SAAS-APP-TOKEN"));
        EXPECT_EQ(put.body, "png");
    }
}
