/*
 * Wraps shared::AppLifecycle for the conversation code: an instance calls back on each change to
 * the resumed state, and the static methods read or override the state. The subscription is kept
 * in m_changes and tied to the object.
 */
#include "conversation/services/app_foreground.h"

#include "shared/framework/app_lifecycle.h"

namespace conversation {

AppForeground::AppForeground(std::function<void()> onResume, QObject* parent) : QObject(parent) {
    m_changes = shared::AppLifecycle::instance().changes().listen(
        [onResume = std::move(onResume)](const shared::AppLifecycleState& state) {
            if (state == shared::AppLifecycleState::resumed && onResume) onResume();
        },
        this);
}

bool AppForeground::isForeground() { return shared::AppLifecycle::state() == shared::AppLifecycleState::resumed; }

void AppForeground::overrideState(std::optional<Qt::ApplicationState> state) {
    if (!state) {
        shared::AppLifecycle::overrideState(std::nullopt);
        return;
    }
    switch (*state) {
        case Qt::ApplicationActive: shared::AppLifecycle::overrideState(shared::AppLifecycleState::resumed); break;
        case Qt::ApplicationInactive: shared::AppLifecycle::overrideState(shared::AppLifecycleState::inactive); break;
        // Qt's remaining states, hidden and suspended, both become hidden.
        default: shared::AppLifecycle::overrideState(shared::AppLifecycleState::hidden); break;
    }
}

}  // namespace conversation
