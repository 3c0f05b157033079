/*
 * Keeps the signed-in user up to date from a stream and from a single read at the start, passing
 * over empty answers.
 */
#include "presentation/account/workspace_placeholder_controller.h"

#include "common/detach.h"
#include "common/guard.h"
#include "common/logger.h"
#include "common/service_locator.h"
#include "super_domain/usecases/current_user_use_cases.h"

namespace presentation {

void WorkspacePlaceholderController::start() {
    auto& locator = common::ServiceLocator::instance();
    if (locator.isRegistered<super_domain::StreamCurrentUserUseCase>()) {
        m_subscription = getUseCase<super_domain::StreamCurrentUserUseCase>()->callStream().listen(
            [this](const std::optional<super_domain::CurrentUserEntity>& entity) {
                if (entity) user.set(entity);
            },
            this);
    }
    // The read starts after the subscription and does not depend on it: either use case may be
    // unregistered.
    common::detach(load(), QStringLiteral("read the signed-in user"));
}

QCoro::Task<> WorkspacePlaceholderController::load() {
    // Tells after the co_await whether the controller still exists; without it, user could be set
    // on a destroyed object.
    auto alive = common::guard(this);
    if (!common::ServiceLocator::instance().isRegistered<super_domain::GetCurrentUserUseCase>()) co_return;
    try {
        const auto entity = co_await getUseCase<super_domain::GetCurrentUserUseCase>()->call();
        if (alive && entity) user.set(entity);
    } catch (const std::exception& error) {
        // A failed read is only logged, so user keeps its value.
        common::consoleLog(QStringLiteral("current user unavailable: ") + QString::fromUtf8(error.what()));
    }
}

}  // namespace presentation
