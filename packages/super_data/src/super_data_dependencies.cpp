/*
 * Registers the data sources, API services and repositories of this package in the service
 * locator. Most entries are lazy factories that fetch their own dependencies when first asked for,
 * while the store is opened during the call and registered ready-made. HTTP clients, secure
 * storage and the auth objects are taken from the locator and must be registered before the first
 * entry that uses them is requested. sessionStoreExists looks for the store file in the directory
 * that the same fallback yields.
 */
#include "super_data/super_data_dependencies.h"

#include <QDir>
#include <QFileInfo>

#include "super_data/api/current_user_api_service.h"
#include "super_data/api/organizations_api_service.h"
#include "super_data/data_module.h"
#include "super_data/local/current_user_local_source.h"
#include "super_data/local/settings_locale_source.h"
#include "super_data/repositories/current_user_repository_impl.h"
#include "super_data/repositories/organizations_repository_impl.h"
#include "super_data/repositories/templates_repository_impl.h"
#include "super_data/repositories/user_settings_repository_impl.h"

namespace super_data {

using common::ServiceLocator;
using std::make_shared;

QCoro::Task<> configureSuperDataDependencies(ServiceLocator& locator, QString storeDirectory) {
    // The factory runs on the first request, not here. So the order among lazy entries doesn't
    // matter, as long as each dependency is registered by the time it is asked for.
    locator.registerLazySingleton<SharedPreferencesSource>([](ServiceLocator& l) {
        return make_shared<SharedPreferencesSourceImpl>(l.get<common::SecureStorage>(kPublicStorage));
    });
    locator.registerLazySingleton<TemplatesDataService>(
        [](ServiceLocator&) { return make_shared<TemplatesDataServiceImpl>(); });

    // An empty directory selects the default one. sessionStoreExists repeats this rule, and the
    // two must stay alike or it would look for the file in another place.
    if (storeDirectory.isEmpty()) storeDirectory = store::Store::defaultDirectory(kSuperAppStoreName);
    // The function suspends here until the store is open, so the entries below don't exist yet
    // during that time. If opening throws, they are not registered at all. The locator is held by
    // reference and must outlive the wait.
    auto store = co_await DataModule::asyncCreateStore(storeDirectory);
    locator.registerSingleton<store::Store>(store, kSuperAppStore);

    // Each API service picks its HttpClient by name, and the four names used here differ. A wrong
    // name still compiles, but gives the service another client.
    locator.registerLazySingleton<OrganizationSettingsApiService>([](ServiceLocator& l) {
        return make_shared<OrganizationSettingsApiService>(l.get<common::HttpClient>(dio::kCrmMain));
    });
    locator.registerLazySingleton<CurrentUserApiService>(
        [](ServiceLocator& l) { return make_shared<CurrentUserApiService>(l.get<common::HttpClient>(dio::kUser)); });
    locator.registerLazySingleton<SettingsLocaleSource>(
        [](ServiceLocator& l) { return make_shared<SettingsLocaleSourceImpl>(l.get<store::Store>(kSuperAppStore)); });
    // Needs both the store and the secure storage: the rows go to the first, and the application
    // tokens are kept in the second, as the sync test shows.
    locator.registerLazySingleton<CurrentUserLocalSource>([](ServiceLocator& l) {
        return make_shared<CurrentUserLocalSourceImpl>(l.get<store::Store>(kSuperAppStore),
                                                       l.get<common::SecureStorage>(kPublicStorage));
    });
    // Repositories are registered under their domain interface, so callers ask for that type and
    // don't depend on the class behind it.
    locator.registerLazySingleton<super_domain::TemplatesRepository>(
        [](ServiceLocator& l) { return make_shared<TemplatesRepositoryImpl>(l.get<TemplatesDataService>()); });
    locator.registerLazySingleton<MainCurrentUserApiService>([](ServiceLocator& l) {
        return make_shared<MainCurrentUserApiService>(l.get<common::HttpClient>(dio::kPlatformUser));
    });
    locator.registerLazySingleton<OrganizationsApiService>([](ServiceLocator& l) {
        return make_shared<OrganizationsApiService>(l.get<common::HttpClient>(dio::kPlatformMain));
    });
    locator.registerLazySingleton<super_domain::UserSettingsRepository>(
        [](ServiceLocator& l) { return make_shared<UserSettingsRepositoryImpl>(l.get<SettingsLocaleSource>()); });
    // Has to remain a single long-lived instance, since getCurrentOrganization touches the object
    // again after its reads and keeps the current organisation in it.
    locator.registerLazySingleton<super_domain::OrganizationsRepository>([](ServiceLocator& l) {
        return make_shared<OrganizationsRepositoryImpl>(
            l.get<OrganizationsApiService>(), l.get<OrganizationSettingsApiService>(),
            l.get<common::SecureStorage>(kPublicStorage), l.get<common::AuthSession>());
    });
    locator.registerLazySingleton<super_domain::CurrentUserRepository>([](ServiceLocator& l) {
        return make_shared<CurrentUserRepositoryImpl>(
            l.get<CurrentUserApiService>(), l.get<MainCurrentUserApiService>(), l.get<CurrentUserLocalSource>(),
            l.get<common::AuthLocalSource>(), l.get<SharedPreferencesSource>());
    });
}

// Looks for the file without opening or creating a store, so it can be asked before
// configureSuperDataDependencies. Give both the same directory.
bool sessionStoreExists(QString storeDirectory) {
    if (storeDirectory.isEmpty()) storeDirectory = store::Store::defaultDirectory(kSuperAppStoreName);
    return QFileInfo::exists(QDir(storeDirectory).filePath(QString::fromLatin1(store::Store::kFileName)));
}

}  // namespace super_data
