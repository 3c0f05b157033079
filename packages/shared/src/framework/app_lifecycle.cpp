/*
 * Works out whether the program is resumed, inactive or hidden, and reports changes to it.
 * Application state signals and window events seen by the event filter both lead to announce(),
 * which adds to m_changes only when the state differs from the last one reported. A value set by
 * overrideState() takes the place of the state read from Qt.
 */
#include "shared/framework/app_lifecycle.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

namespace shared {

AppLifecycle& AppLifecycle::instance() {
    // Kept for the whole run: services of any age may ask it.
    static AppLifecycle* made = new AppLifecycle();
    return *made;
}

AppLifecycle::AppLifecycle() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    // The one instance is made once and kept, so a first use before the QGuiApplication exists
    // leaves it without connections.
    if (!app) return;
    setParent(app);
    m_last = realState();
    connect(app, &QGuiApplication::applicationStateChanged, this, [this] { announce(); });
    app->installEventFilter(this);
}

AppLifecycleState AppLifecycle::realState() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app) return AppLifecycleState::hidden;
    if (QGuiApplication::applicationState() == Qt::ApplicationActive) return AppLifecycleState::resumed;
    // One visible window that is not minimised is enough for inactive; tool tips and popups do not
    // count.
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->isVisible() && !(window->windowStates() & Qt::WindowMinimized) && window->type() != Qt::ToolTip &&
            window->type() != Qt::Popup)
            return AppLifecycleState::inactive;
    return AppLifecycleState::hidden;
}

AppLifecycleState AppLifecycle::state() {
    AppLifecycle& self = instance();
    return self.m_override.value_or(realState());
}

void AppLifecycle::overrideState(std::optional<AppLifecycleState> value) {
    AppLifecycle& self = instance();
    self.m_override = value;
    // An override that changes the state is reported at once; an empty value goes back to the real
    // state.
    self.announce();
}

bool AppLifecycle::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::WindowStateChange:
            // Windows only: widget events come with their window's.
            if (watched->isWindowType() && !m_checkQueued) {
                // Further window events before the timer fires share this one check.
                m_checkQueued = true;
                // After the window took its new state.
                QTimer::singleShot(0, this, [this] {
                    m_checkQueued = false;
                    announce();
                });
            }
            break;
        default: break;
    }
    return QObject::eventFilter(watched, event);
}

void AppLifecycle::announce() {
    const AppLifecycleState now = state();
    if (now == m_last) return;
    m_last = now;
    m_changes.add(now);
}

}  // namespace shared
