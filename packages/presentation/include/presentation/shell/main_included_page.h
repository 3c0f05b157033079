#pragma once

#include <memory>

#include <QPointer>
#include <QWidget>

#include "common/stream.h"
#include "presentation/shell/main_included_state.h"

class QStackedWidget;

namespace shared {
class AppBottomNavWidget;
}

namespace presentation {

class DesktopShell;
struct WorkspaceSlots;

// The page the root screen shows once a user is signed in. From 900 pixels
// wide it shows the desktop shell; below, the phone layout: the current
// tab's top bar, the tab pages (kept alive) and the bottom bar. Its state
// runs the chat-side services in both layouts.
class MainIncludedPage : public QWidget {
    Q_OBJECT
public:
    explicit MainIncludedPage(QWidget* parent = nullptr);
    // With the given services (tests record them).
    MainIncludedPage(ChatServiceHooks hooks, MainIncludedState::Timings timings, QWidget* parent = nullptr);
    ~MainIncludedPage() override;

    MainIncludedState* state() const { return m_state; }
    DesktopShell* desktopShell() const { return m_desktop; }
    bool showsDesktop() const;
    // The desktop shell when the page is wide enough for it, switched to
    // now if a resize still waits to be delivered; null below the breakpoint.
    // Pages of the phone layout reopen their place in it.
    DesktopShell* desktopLayout();
    // The workspace's page under the app's navigator; null when none.
    static MainIncludedPage* shown();
    shared::AppBottomNavWidget* bottomBar() const { return m_bar; }
    QWidget* phonePage(int index) const;
    QWidget* phoneTopBar() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    static constexpr int kDesktopWidth = 900;

    void start(ChatServiceHooks hooks, MainIncludedState::Timings timings);
    void bindLayouts();
    void chooseLayout(int width);
    void buildPhone();
    void refreshPhone();
    void refreshBar();
    QWidget* phoneTab(int index, QWidget* parent);

    MainIncludedState* m_state = nullptr;
    // What the wiring put in the workspace's places (the chat, office, mail and CRM panes).
    std::shared_ptr<const WorkspaceSlots> m_slots;
    QStackedWidget* m_layouts = nullptr;
    DesktopShell* m_desktop = nullptr;  // in m_layouts
    QWidget* m_phone = nullptr;
    QStackedWidget* m_topBars = nullptr;
    QStackedWidget* m_pages = nullptr;
    shared::AppBottomNavWidget* m_bar = nullptr;
    common::Subscription m_events;
    common::Subscription m_apps;
    common::Subscription m_summary;
};

}  // namespace presentation
