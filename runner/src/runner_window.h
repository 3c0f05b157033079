#pragma once

#include <QPointer>

#include "engine/engine.h"
#include "win32_window.h"

class QMenu;
class QSystemTrayIcon;
class EnginePluginRegistry;

namespace runner {

// The main window: starts the engine and the main view through the plug-in,
// owns the notification-area icon and its menu, hides instead of closing, and
// offers every other event to the plug-in first.
class RunnerWindow : public Win32Window {
    Q_OBJECT
public:
    explicit RunnerWindow(const engine::EngineProperties& project);
    ~RunnerWindow() override;

    void ShowMainWindow();
    void AddTrayIcon();
    QSystemTrayIcon* trayIcon() const { return m_tray; }
    QMenu* trayMenu() const { return m_menu; }
    bool trayIconAdded() const { return m_trayIconAdded; }
    // "Quit Quorvel": a close request that runs the close protocol.
    void RequestQuit();

    static void RegisterPlugins(EnginePluginRegistry* registry);

protected:
    bool OnWindowCreated() override;
    void OnWindowDestroyed() override;
    bool event(QEvent* event) override;

private:
    engine::EngineProperties m_project;
    QSystemTrayIcon* m_tray = nullptr;
    QMenu* m_menu = nullptr;
    bool m_trayIconAdded = false;
};

}  // namespace runner
