#include "conversation/services/app_foreground.h"

#include "conversation/services/app_lifecycle.h"

namespace conversation {

AppForeground::AppForeground(std::function<void()> onResume, QObject* parent) : QObject(parent) {
    m_changes = AppLifecycle::instance().changes().listen(
        [onResume = std::move(onResume)](const AppLifecycleState& state) {
            if (state == AppLifecycleState::resumed && onResume) onResume();
        },
        this);
}

bool AppForeground::isForeground() { return AppLifecycle::state() == AppLifecycleState::resumed; }

void AppForeground::overrideState(std::optional<Qt::ApplicationState> state) {
    if (!state) {
        AppLifecycle::overrideState(std::nullopt);
        return;
    }
    switch (*state) {
        case Qt::ApplicationActive: AppLifecycle::overrideState(AppLifecycleState::resumed); break;
        case Qt::ApplicationInactive: AppLifecycle::overrideState(AppLifecycleState::inactive); break;
        default: AppLifecycle::overrideState(AppLifecycleState::hidden); break;
    }
}

}  // namespace conversation
