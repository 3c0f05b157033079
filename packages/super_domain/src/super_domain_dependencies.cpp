/*
 * Registers the organization, current user, passkey, template and settings use cases with the
 * service locator. Most need a single repository and go through the lazy helper; the two with two
 * dependencies spell out their factories. Only use cases are registered here, so the repositories
 * and AuthLocalSource must be supplied elsewhere. The device session use cases have their own
 * function, configureDeviceManagerDomainDependencies.
 */
#include "super_domain/super_domain_dependencies.h"

#include "super_domain/usecases/current_user_use_cases.h"
#include "super_domain/usecases/organization_use_cases.h"
#include "super_domain/usecases/passkey_use_cases.h"
#include "super_domain/usecases/settings_use_cases.h"
#include "super_domain/usecases/template_use_cases.h"

namespace super_domain {

using common::ServiceLocator;

namespace {
// Repository can't be deduced from UseCase, so each call names both. A repository that the use
// case's constructor doesn't accept fails to compile when the factory is instantiated.
template <class UseCase, class Repository>
void lazy(ServiceLocator& locator) {
    // The lambda captures nothing and uses the locator it is given, so it holds no reference to
    // the outer one and looks up the repository only when it runs.
    locator.registerLazySingleton<UseCase>(
        [](ServiceLocator& l) { return std::make_shared<UseCase>(l.get<Repository>()); });
}
}  // namespace

void configureSuperDomainDependencies(ServiceLocator& locator) {
    // Needs the organizations repository for the current choice and the user repository for the
    // cached domain to fall back on, in the constructor's order.
    locator.registerLazySingleton<EnsureOrganizationUseCase>([](ServiceLocator& l) {
        return std::make_shared<EnsureOrganizationUseCase>(l.get<OrganizationsRepository>(),
                                                           l.get<CurrentUserRepository>());
    });
    lazy<InitRegisterPasskeyUseCase, CurrentUserRepository>(locator);
    lazy<VerifyRegisterPasskeyUseCase, CurrentUserRepository>(locator);
    lazy<GetAuthMethodsUseCase, OrganizationsRepository>(locator);
    lazy<GetCurrentOrganizationUseCase, OrganizationsRepository>(locator);
    lazy<GetOrganizationsUseCase, OrganizationsRepository>(locator);
    lazy<SetOrganizationUseCase, OrganizationsRepository>(locator);
    lazy<ValidateCrmIntegrationUseCase, OrganizationsRepository>(locator);
    lazy<ChangePasswordUseCase, CurrentUserRepository>(locator);
    lazy<GetCurrentUserUseCase, CurrentUserRepository>(locator);
    lazy<GetUserAccessTokensUseCase, CurrentUserRepository>(locator);
    lazy<GetUserTokenIdUseCase, CurrentUserRepository>(locator);
    lazy<SetUserTokenIdUseCase, CurrentUserRepository>(locator);
    lazy<StreamApplicationsUseCase, CurrentUserRepository>(locator);
    lazy<StreamCurrentUserUseCase, CurrentUserRepository>(locator);
    lazy<SyncCurrentUserUseCase, CurrentUserRepository>(locator);
    lazy<UpdateProfileUseCase, CurrentUserRepository>(locator);
    // Logout needs the token store besides the repository, because it removes the tokens itself
    // after ending the session.
    locator.registerLazySingleton<LogoutCurrentUserUseCase>([](ServiceLocator& l) {
        return std::make_shared<LogoutCurrentUserUseCase>(l.get<CurrentUserRepository>(),
                                                          l.get<common::AuthLocalSource>());
    });
    lazy<GetSupportedTemplatesUseCase, TemplatesRepository>(locator);
    lazy<GetEnableBiometricsUseCase, UserSettingsRepository>(locator);
    lazy<SetEnableBiometricsUseCase, UserSettingsRepository>(locator);
    lazy<GetLanguageUseCase, UserSettingsRepository>(locator);
    lazy<SetLanguageUseCase, UserSettingsRepository>(locator);
    lazy<GetOnboardingUseCase, UserSettingsRepository>(locator);
    lazy<GetTutorialsPassedUseCase, UserSettingsRepository>(locator);
    lazy<SetOnboardingUseCase, UserSettingsRepository>(locator);
    lazy<GetPasskeyDismissedUseCase, UserSettingsRepository>(locator);
    lazy<GetPasskeyRegisteredUseCase, UserSettingsRepository>(locator);
    lazy<SetPasskeyDismissedUseCase, UserSettingsRepository>(locator);
    lazy<SetPasskeyRegisteredUseCase, UserSettingsRepository>(locator);
}

}  // namespace super_domain
