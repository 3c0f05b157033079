#pragma once

#include <functional>
#include <optional>

#include <QWidget>

#include "common/stream.h"
#include "presentation/home/app_launcher.h"
#include "shared/framework/rx.h"
#include "shared/framework/workers.h"

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace shared {
class FilterTabBarWidget;
class FilterTabController;
class FilterTabWidget;
class SmartRefresher;
class SwipePages;
}  // namespace shared

namespace presentation {

// One row of the phone list: the icon square, the title and description,
// the chat badge and, at the end, a spinner while the application opens, a
// "set up" chip for one not set up, else a chevron.
class AppItemWidget : public QWidget {
    Q_OBJECT
public:
    AppItemWidget(AppViewItem item, std::function<void()> onTap, QWidget* parent = nullptr);
    const AppViewItem& item() const { return m_item; }
    void setOpening(bool opening);
    bool isOpening() const { return m_opening; }
    // As wide as any phone layout (narrower than 900): the section card lays
    // its rows out at their hint's width, and a row spans the card.
    QSize sizeHint() const override { return {900, 68}; }
    QSize minimumSizeHint() const override { return {200, 68}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    AppViewItem m_item;
    std::function<void()> m_onTap;
    bool m_opening = false;
    QWidget* m_spinner = nullptr;
};

// The desktop form: a heading with the workspace, four filter tabs with
// counts and the tiles as a grid of cards, from 230 wide, at most six
// columns.
class DesktopAppsView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMinCardWidth = 230;
    static constexpr int kGap = 12;
    static constexpr int kMaxWidth = 1060;

    struct Args {
        QList<AppViewItem> items;
        std::optional<QString> workspaceName;
        bool loading = false;
        std::function<bool(const AppViewItem&)> isOpening;
        std::function<void(const AppViewItem&)> onOpen;
        std::function<void()> onCustomize;
    };
    explicit DesktopAppsView(Args args, QWidget* parent = nullptr);
    void setArgs(Args args);

    std::optional<AppSection> selectedSection() const { return m_selected; }
    void select(std::optional<AppSection> section);
    // Columns of a section `width` wide.
    static int columnsFor(int width);
    QWidget* filterTab(int index) const;
    QList<QWidget*> cards() const;
    QLabel* heading() const { return m_heading; }
    QLabel* workspaceLine() const { return m_workspace; }

protected:
    void resizeEvent(QResizeEvent*) override;
    // The grids follow the content column's own width, which its layout sets
    // after the view's.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuildGroups();
    void layoutGrids();

    Args m_args;
    std::optional<AppSection> m_selected;
    QLabel* m_heading = nullptr;
    QLabel* m_workspace = nullptr;
    QList<QWidget*> m_filters;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_groups = nullptr;
    QWidget* m_spinner = nullptr;
    QList<std::pair<QWidget*, QList<QWidget*>>> m_grids;  // grid box and its cards
    QList<AppViewItem> m_shownItems;
};

struct SuperHomePageArgs {
    std::function<void()> onOpenChat;
    std::function<void()> onOpenAgents;
    // The tasks tile; none: it does nothing.
    std::function<void()> onOpenTasks;
    bool pushed = false;
    bool desktop = false;
};

// The applications page: every launcher tile of the signed-in user. On the
// phone: sections in four swipeable tabs with pull-to-refresh; on the
// desktop: DesktopAppsView.
class SuperHomePage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTabs = 4;
    // Whether the page searches; nothing in the program turns it on.
    shared::Rx<bool> isSearching{false};

    explicit SuperHomePage(SuperHomePageArgs args, QWidget* parent = nullptr);
    ~SuperHomePage() override;

    void setActions(std::function<void()> onOpenChat, std::function<void()> onOpenAgents);
    AppLauncher* launcher() const { return m_launcher; }
    // The tiles shown: the user's tiles filtered by the search text.
    QList<AppViewItem> visibleApps() const;
    int currentTab() const { return m_currentTab; }
    void selectTab(int index);
    // The section of tab `index` (none for all).
    static std::optional<AppSection> tabSection(int index);

    shared::SwipePages* pages() const { return m_pages; }
    shared::FilterTabBarWidget* tabBar() const { return m_tabBar; }
    shared::FilterTabWidget* tab(int index) const { return m_tabs.at(index); }
    QScrollArea* tabScroll(int index) const { return m_scrolls.at(index); }
    shared::SmartRefresher* refresher(int index) const { return m_refreshers.at(index); }
    QList<AppItemWidget*> rows(int tab) const;
    DesktopAppsView* desktopView() const { return m_desktop; }
    QLabel* titleLine() const { return m_workspaceLine; }

private:
    void refresh();
    void rebuildPhone();
    QWidget* pageContent(std::optional<AppSection> section, QWidget* parent);

    SuperHomePageArgs m_args;
    AppLauncher* m_launcher = nullptr;
    int m_currentTab = 0;
    shared::Rx<QString> m_searchText;
    shared::Worker m_searchWorker;
    common::Subscription m_eventSubscription;
    QList<AppViewItem> m_phoneItems;
    bool m_phoneShimmer = false;
    bool m_phoneBuilt = false;
    shared::FilterTabController* m_tabController = nullptr;
    shared::FilterTabBarWidget* m_tabBar = nullptr;
    QList<shared::FilterTabWidget*> m_tabs;
    shared::SwipePages* m_pages = nullptr;
    QList<QScrollArea*> m_scrolls;
    QList<shared::SmartRefresher*> m_refreshers;
    DesktopAppsView* m_desktop = nullptr;
    QLabel* m_workspaceLine = nullptr;
};

}  // namespace presentation
