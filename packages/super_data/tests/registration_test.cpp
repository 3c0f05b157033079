/*
 * Wires the data and domain packages into a service locator and checks what can be resolved from
 * it. Each test starts from a fully configured locator over a temporary folder and an in-memory
 * credential store, then asks for types or named instances. Services and use cases have to be
 * shared singletons, while named HTTP clients have to be new at each request. Further tests follow
 * a value from a use case into the store behind it, and check when a folder counts as holding a
 * session store.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

#include "common/http/http_client.h"
#include "common/service_locator.h"
#include "common/session/auth_session.h"
#include "common/storage/auth_local_source.h"
#include "common/storage/secure_storage.h"
#include "store/store.h"
#include "super_data/api/current_user_api_service.h"
#include "super_data/api/device_manager_api_service.h"
#include "super_data/api/organizations_api_service.h"
#include "super_data/data_module.h"
#include "super_data/di/device_manager_module.h"
#include "super_data/local/current_user_local_source.h"
#include "super_data/local/device_manager_locale_source.h"
#include "super_data/local/settings_locale_source.h"
#include "super_data/repositories/templates_repository_impl.h"
#include "super_data/super_data_dependencies.h"
#include "super_domain/di/device_manager_domain_module.h"
#include "super_domain/super_domain_dependencies.h"
#include "super_domain/usecases/current_user_use_cases.h"
#include "super_domain/usecases/device_manager_use_cases.h"
#include "super_domain/usecases/organization_use_cases.h"
#include "super_domain/usecases/passkey_use_cases.h"
#include "super_domain/usecases/settings_use_cases.h"
#include "super_domain/usecases/template_use_cases.h"
#include "testing/await.h"

using namespace super_domain;
using namespace super_data;
using testing_support::await;

namespace {

// Every lazy singleton resolves, and to the same object each time.
template <class... Ts>
void expectSingletons(common::ServiceLocator& locator) {
    (
        [&] {
            // Names the type of the pack that failed. Each type has its own lambda, so a fatal
            // assertion returns from that lambda only and the remaining types are still checked.
            SCOPED_TRACE(typeid(Ts).name());
            std::shared_ptr<Ts> first;
            // A type that is not registered makes get throw; caught here, it becomes a failure of
            // this type instead of ending the whole test.
            ASSERT_NO_THROW(first = locator.get<Ts>());
            ASSERT_TRUE(first);
            EXPECT_EQ(first, locator.get<Ts>());
        }(),
        ...);
}

class RegistrationTest : public ::testing::Test {
protected:
    // The configuration of the data package is asynchronous because it opens the store. It is
    // awaited so that the store is registered before anything that may need it is resolved.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        registerNetworkDependencies(m_locator, m_storage);
        await(configureSuperDataDependencies(m_locator, storeDirectory()));
        registerDeviceManagerDependencies(m_locator);
        configureSuperDomainDependencies(m_locator);
        configureDeviceManagerDomainDependencies(m_locator);
    }
    QString storeDirectory() const { return m_dir.filePath(kSuperAppStoreName); }

    // Declared before the locator on purpose: members are destroyed in reverse order, so the
    // locator lets go of the open store before the folder is deleted.
    QTemporaryDir m_dir;
    common::ServiceLocator m_locator;
    // The test keeps this pointer to look directly at what the registered services write.
    std::shared_ptr<common::InMemorySecureStorage> m_storage = std::make_shared<common::InMemorySecureStorage>();
};

TEST_F(RegistrationTest, EveryRepositoryAndUseCaseResolves) {
    // A new repository, service or use case belongs in one of these lists, otherwise a forgotten
    // registration shows up only when something first asks for it.
    expectSingletons<OrganizationsRepository, UserSettingsRepository, TemplatesRepository, CurrentUserRepository,
                     DeviceManagerRepository>(m_locator);
    expectSingletons<OrganizationsApiService, OrganizationSettingsApiService, CurrentUserApiService,
                     MainCurrentUserApiService, DeviceManagerApiService, SettingsLocaleSource, CurrentUserLocalSource,
                     DeviceManagerLocaleSource, TemplatesDataService, SharedPreferencesSource, common::AuthSession,
                     common::AuthLocalSource>(m_locator);
    expectSingletons<GetOrganizationsUseCase, GetCurrentOrganizationUseCase, SetOrganizationUseCase,
                     EnsureOrganizationUseCase, GetAuthMethodsUseCase, ValidateCrmIntegrationUseCase>(m_locator);
    expectSingletons<SyncCurrentUserUseCase, StreamCurrentUserUseCase, StreamApplicationsUseCase, GetCurrentUserUseCase,
                     UpdateProfileUseCase, ChangePasswordUseCase, LogoutCurrentUserUseCase, GetUserTokenIdUseCase,
                     SetUserTokenIdUseCase, GetUserAccessTokensUseCase, InitRegisterPasskeyUseCase,
                     VerifyRegisterPasskeyUseCase>(m_locator);
    expectSingletons<GetLanguageUseCase, SetLanguageUseCase, GetOnboardingUseCase, SetOnboardingUseCase,
                     GetEnableBiometricsUseCase, SetEnableBiometricsUseCase, GetTutorialsPassedUseCase,
                     GetPasskeyRegisteredUseCase, GetPasskeyDismissedUseCase, SetPasskeyRegisteredUseCase,
                     SetPasskeyDismissedUseCase, GetSupportedTemplatesUseCase>(m_locator);
    expectSingletons<ScanQrAuthUseCase, AcceptQrAuthUseCase, DenyQrAuthUseCase, RevokeSessionUseCase,
                     RevokeAllSessionsUseCase, SyncAccountSessionsUseCase, StreamAccountSessionUseCase>(m_locator);
}

TEST_F(RegistrationTest, TheStoreIsOpenInTheGivenFolderAndTheCredentialHandleIsTheGivenStore) {
    // The store is registered under an instance name, which has to be given each time.
    const auto db = m_locator.get<store::Store>(kSuperAppStore);
    ASSERT_TRUE(db);
    EXPECT_EQ(db, m_locator.get<store::Store>(kSuperAppStore));
    // Opening alone leaves files on disk, before any row has been written.
    EXPECT_FALSE(QDir(storeDirectory()).entryList(QDir::Files).isEmpty());
    // A resolution without the instance name finds nothing.
    EXPECT_THROW(m_locator.get<store::Store>(), std::out_of_range);

    // The settings written through the use cases land in that store.
    await(m_locator.get<SetLanguageUseCase>()->call({QStringLiteral("ro"), QStringLiteral("1")}));
    // The value read back differs from the default "en", so it must come from the row just
    // written.
    EXPECT_EQ(await(m_locator.get<GetLanguageUseCase>()->call({QStringLiteral("1")})), QStringLiteral("ro"));

    // The organisation is kept in the credential store that was handed in.
    await(m_locator.get<SetOrganizationUseCase>()->call({QStringLiteral("a.io"), 5}));
    // The entry is visible through the fixture's own pointer, which shows that the services use
    // this object and not a store of their own.
    EXPECT_EQ(m_storage->entries().value(QStringLiteral("organization")), QStringLiteral("a.io"));
    EXPECT_EQ(m_locator.get<common::AuthSession>()->organizationId(), 5);
}

// A profile has a session store from the first opening on; a folder without
// its database file (an empty one, or none) has none.
TEST_F(RegistrationTest, TheSessionStoreExistsOnceItHasBeenOpened) {
    // SetUp has already opened this one.
    EXPECT_TRUE(sessionStoreExists(storeDirectory()));
    const QString fresh = m_dir.filePath(QStringLiteral("fresh"));
    // Merely asking must not create anything; the folder does not exist yet at this point.
    EXPECT_FALSE(sessionStoreExists(fresh));
    ASSERT_TRUE(QDir().mkpath(fresh));
    EXPECT_FALSE(sessionStoreExists(fresh)) << "an empty folder holds no store";
    // A second locator opens the new folder while the store of the first stays open. It is local,
    // so it is gone before the temporary folder is removed.
    common::ServiceLocator other;
    registerNetworkDependencies(other, m_storage);
    await(configureSuperDataDependencies(other, fresh));
    EXPECT_TRUE(sessionStoreExists(fresh));
}

TEST_F(RegistrationTest, NamedClientsAreNewAtEveryResolution) {
    for (const QString& name : {dio::kCrmMain, dio::kPlatformMain, dio::kPlatformUser, dio::kUser}) {
        SCOPED_TRACE(name.toStdString());
        // Kept alive during the comparison. If it were released first, the second client could get
        // the same address and the check would mean nothing.
        const auto first = m_locator.get<common::HttpClient>(name);
        ASSERT_TRUE(first);
        EXPECT_NE(first, m_locator.get<common::HttpClient>(name));
    }
    // The two services are singletons, but each was built with its own client, so a change to the
    // settings of one client does not touch the other.
    EXPECT_NE(m_locator.get<OrganizationsApiService>()->client(),
              m_locator.get<OrganizationSettingsApiService>()->client());
}

}  // namespace
