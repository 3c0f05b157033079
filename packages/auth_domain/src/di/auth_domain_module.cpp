/*
 * Makes the sign-in use cases available through the service locator. A single template supplies
 * the factory for each of them, and the public function only lists the types. Every factory asks
 * the locator for AuthRepository, so that repository must be registered by the time a use case is
 * first resolved.
 */
#include "auth_domain/di/auth_domain_module.h"

#include "auth_domain/usecases/cancel_qr_login_use_case.h"
#include "auth_domain/usecases/init_apple_auth_use_case.h"
#include "auth_domain/usecases/init_entra_id_auth_use_case.h"
#include "auth_domain/usecases/init_google_auth_use_case.h"
#include "auth_domain/usecases/init_passkey_auth_use_case.h"
#include "auth_domain/usecases/login_use_case.h"
#include "auth_domain/usecases/request_otp_code_use_case.h"
#include "auth_domain/usecases/reset_password_confirm_use_case.h"
#include "auth_domain/usecases/reset_password_use_case.h"
#include "auth_domain/usecases/social_login_use_case.h"
#include "auth_domain/usecases/start_qr_login_use_case.h"
#include "auth_domain/usecases/verify_otp_code_use_case.h"
#include "auth_domain/usecases/verify_otp_link_use_case.h"
#include "auth_domain/usecases/verify_passkey_auth_use_case.h"
#include "auth_domain/usecases/wait_qr_login_use_case.h"

namespace auth_domain {

namespace {
// Fits any use case whose constructor takes just a shared_ptr<AuthRepository>; one with further
// dependencies needs a registration of its own.
template <class UseCase>
void registerUseCase(common::ServiceLocator& locator) {
    // The lambda captures nothing and uses the locator it is handed, so it holds no reference to
    // this function's argument.
    locator.registerLazySingleton<UseCase>(
        [](common::ServiceLocator& l) { return std::make_shared<UseCase>(l.get<AuthRepository>()); });
}
}  // namespace

// The order of these lines carries no dependency, since no factory here resolves another use case.
// A new use case needs its own line, or the locator has no factory for it from this module.
void configureAuthDomainDependencies(common::ServiceLocator& locator) {
    registerUseCase<LoginUseCase>(locator);
    registerUseCase<ResetPasswordConfirmUseCase>(locator);
    registerUseCase<ResetPasswordUseCase>(locator);
    registerUseCase<RequestOtpCodeUseCase>(locator);
    registerUseCase<VerifyOtpCodeUseCase>(locator);
    registerUseCase<VerifyOtpLinkUseCase>(locator);
    registerUseCase<StartQrLoginUseCase>(locator);
    registerUseCase<WaitQrLoginUseCase>(locator);
    registerUseCase<CancelQrLoginUseCase>(locator);
    registerUseCase<InitAppleAuthUseCase>(locator);
    registerUseCase<InitEntraIdAuthUseCase>(locator);
    registerUseCase<InitGoogleAuthUseCase>(locator);
    registerUseCase<InitPasskeyAuthUseCase>(locator);
    registerUseCase<SocialLoginUseCase>(locator);
    registerUseCase<VerifyPasskeyAuthUseCase>(locator);
}

}  // namespace auth_domain
