#include "conversation/services/app_foreground.h"

#include <QGuiApplication>

namespace conversation {

AppForeground::AppForeground(std::function<void()> onResume, QObject* parent) : QObject(parent) {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app) return;
    connect(app, &QGuiApplication::applicationStateChanged, this,
            [onResume = std::move(onResume)](Qt::ApplicationState state) {
                if (state == Qt::ApplicationActive && onResume) onResume();
            });
}

bool AppForeground::isForeground() {
    return s_override.value_or(QGuiApplication::applicationState()) == Qt::ApplicationActive;
}

void AppForeground::overrideState(std::optional<Qt::ApplicationState> state) {
    s_override = state;
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (app) Q_EMIT app->applicationStateChanged(state.value_or(QGuiApplication::applicationState()));
}

}  // namespace conversation
