/*
 * Reads and stores the terms acceptance through use cases; when one is not registered in the
 * service locator, the call does nothing, and a std::exception is only logged.
 */
#include "presentation/account/onboarding_controller.h"

#include "common/detach.h"
#include "common/guard.h"
#include "common/logger.h"
#include "common/service_locator.h"
#include "super_domain/usecases/settings_use_cases.h"

namespace presentation {

QCoro::Task<> OnboardingController::loadTermsAccepted() {
    auto alive = common::guard(this);
    if (!common::ServiceLocator::instance().isRegistered<super_domain::GetOnboardingUseCase>()) co_return;
    try {
        const bool value = co_await getUseCase<super_domain::GetOnboardingUseCase>()->call();
        if (alive) termsAccepted.set(value);
    } catch (const std::exception& error) {
        common::consoleLog(QStringLiteral("terms acceptance unavailable: ") + QString::fromUtf8(error.what()));
    }
}

void OnboardingController::acceptTerms() {
    if (!common::ServiceLocator::instance().isRegistered<super_domain::SetOnboardingUseCase>()) return;
    // The use case travels as a parameter, not a capture: parameters are moved into the coroutine
    // frame, while captures would die with this temporary lambda at the end of the statement.
    [](std::shared_ptr<super_domain::SetOnboardingUseCase> useCase) -> QCoro::Task<> {
        try {
            co_await useCase->call();
        } catch (const std::exception& error) {
            common::consoleLog(QStringLiteral("terms acceptance not stored: ") + QString::fromUtf8(error.what()));
        }
    }(getUseCase<super_domain::SetOnboardingUseCase>());
}

}  // namespace presentation
