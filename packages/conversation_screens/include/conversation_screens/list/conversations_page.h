#pragma once

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include "common/stream.h"
#include "conversation/list/conversations_controller.h"
#include "conversation_screens/list/conversation_list_openers.h"
#include "conversation_screens/list/conversations_list_widget.h"
#include "shared/widgets/menus/desktop_popup_menu.h"
#include "shared/widgets/tap_area.h"

class QLineEdit;
class QStackedWidget;
class QVariantAnimation;
class QGraphicsOpacityEffect;

namespace shared {
class FilterTabBarWidget;
class FilterTabController;
class FilterTabWidget;
class ScrollAwayHeaderWidget;
class SmartRefresher;
class ButtonWidget;
}  // namespace shared

namespace conversation {

class PulledRows;

// A text that runs an action when clicked, or on Enter, Return or Space once
// Tab reached it (it draws the focus ring then). The text is its `label()`,
// which fills it.
class TapLabel : public shared::TapArea {
public:
    explicit TapLabel(std::function<void()> onTap, QWidget* parent = nullptr);
    QLabel* label() const { return m_label; }

private:
    QLabel* m_label;
};

// The top bar of the conversation list: the title with the user's own
// status under it, the search button and the more button with the list's
// menu; in selection mode a cancel link, the number of ticked rows and
// "mark_as_read".
class ConversationsNavBar : public QWidget {
    Q_OBJECT
public:
    ConversationsNavBar(ConversationsController& controller, bool desktop,
                        std::function<void(const QString&)> onOpenChat = {}, QWidget* parent = nullptr);

    // The folders of the folders sheet, in tab order.
    static QList<ConversationFolder> folders(const ConversationsController& controller);
    // The menu's entries as they stand now (the desktop's sub-entries included).
    QList<shared::DesktopPopupMenuItem> menuEntries();

    QWidget* searchButton() const { return m_searchButton; }
    QWidget* moreButton() const;
    shared::DesktopPopupMenu* menu() const { return m_menu; }
    QLabel* statusLine() const { return m_status->label(); }
    QLabel* selectedCount() const { return m_selectedCount; }
    QLabel* cancelLink() const { return m_cancel->label(); }
    shared::ButtonWidget* markAsReadButton() const { return m_markAsRead; }
    // Follows the ticked rows (the list calls it after a tick).
    void refreshSelection();

private:
    void rebuildMenu();
    void toggleSearch();

    ConversationsController& m_controller;
    // Null once the controller is gone: signing out ends the controllers
    // while the page is still being taken down, and the settings this bar
    // follows can still change then.
    QPointer<ConversationsController> m_controllerAlive;
    bool m_desktop;
    std::function<void(const QString&)> m_onOpenChat;
    QWidget* m_header = nullptr;
    QWidget* m_selection = nullptr;
    TapLabel* m_status = nullptr;
    QWidget* m_searchButton = nullptr;
    QWidget* m_menuHolder = nullptr;
    shared::DesktopPopupMenu* m_menu = nullptr;
    TapLabel* m_cancel = nullptr;
    QLabel* m_selectedCount = nullptr;
    shared::ButtonWidget* m_markAsRead = nullptr;
    std::vector<common::Subscription> m_subscriptions;
};

// The search field that slides in under the nav bar.
class ConversationsSearchBarWidget : public QWidget {
    Q_OBJECT
public:
    ConversationsSearchBarWidget(QString query, std::function<void(const QString&)> onChanged,
                                 QWidget* parent = nullptr);
    // Takes `query` unless the field already shows it (typing is never disturbed).
    void setQuery(const QString& query);
    QLineEdit* field() const { return m_field; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLineEdit* m_field;
    std::function<void(const QString&)> m_onChanged;
};

// What lies over the tabs while the search is open: the recent chats for an
// empty query, a spinner while the first answer is awaited, the results, or
// the "no_conversations_match" text.
class ConversationsSearchContentWidget : public QWidget {
    Q_OBJECT
public:
    enum class View { idle, loading, results, noMatch };

    ConversationsSearchContentWidget(ConversationListModel* recent, ConversationListModel* results,
                                     std::function<void(const QString&)> onTap, bool desktop,
                                     QWidget* parent = nullptr);
    // Shows the view for this state.
    void setState(const QString& query, bool loading);
    void setSelectedId(std::optional<QString> id);
    View view() const { return m_view; }
    ConversationsListWidget* recentList() const { return m_recentList; }
    ConversationsListWidget* resultsList() const { return m_resultsList; }
    QLabel* noMatch() const { return m_noMatch; }

private:
    void syncRecent();

    ConversationListModel* m_recentSource;
    ConversationListModel m_recent;  // the first ten rows of the all tab
    ConversationListModel* m_results;
    QStackedWidget* m_stack;
    QWidget* m_recentPage;
    ConversationsListWidget* m_recentList;
    ConversationsListWidget* m_resultsList;
    QLabel* m_noMatch;
    View m_view = View::idle;
    QString m_query;
    bool m_loading = false;
};

struct ConversationsPageParams {
    bool showNavBar = false;
    std::function<void(const QString&)> onOpenChat;
    std::optional<QString> selectedId;
    bool desktop = false;
    struct ExtraTab {
        QString descriptionKey;
        QString labelKey;
        bool operator==(const ExtraTab&) const = default;
    };
    std::optional<ExtraTab> extraTab;
    bool showAgents = false;
    qreal bottomPadding = 0;
};

// The conversation list screen: the nav bar, the search that slides in, the
// tabs (all, then the folders in the user's order) with their unread badges,
// and one list page per tab that keeps its rows and scroll position while
// another shows. The data lives in the conversations controller under the
// tag "conversations".
class ConversationsPage : public QWidget {
    Q_OBJECT
public:
    using OptKind = ConversationsController::OptKind;
    struct Tab {
        bool extra = false;  // the meetings tab
        OptKind kind;
        bool operator==(const Tab&) const = default;
        QString id() const;
    };

    explicit ConversationsPage(ConversationsPageParams params = {}, QWidget* parent = nullptr);
    ~ConversationsPage() override;

    // The host's new parameters (the layout or the user's applications changed).
    void setParams(ConversationsPageParams params);
    void setSelectedId(std::optional<QString> id);
    const ConversationsPageParams& params() const { return m_params; }

    ConversationsController& controller() const { return m_controller; }
    QList<Tab> tabs() const { return m_tabs; }
    int currentIndex() const { return m_index; }
    Tab openTab() const { return m_open; }
    shared::FilterTabBarWidget* tabBar() const { return m_tabBar; }
    QList<shared::FilterTabWidget*> tabWidgets() const;
    // The badge scale of a tab now (1 unless it bounces).
    qreal badgeScale(int tabIndex) const;
    bool isBouncing(int tabIndex) const;
    ConversationsNavBar* navBar() const { return m_navBar; }
    ConversationsSearchBarWidget* searchBar() const { return m_searchBar; }
    ConversationsSearchContentWidget* searchContent() const { return m_searchContent; }
    // The list of a tab's page; null while the page shows its loading or empty
    // state, or before the tab first opens.
    ConversationsListWidget* listOf(int tabIndex) const;
    // The page of a tab (its list, spinner or empty state); null before the tab first opens.
    QWidget* pageOf(int tabIndex) const;
    QWidget* pages() const;
    // The pull-to-refresh frame a tab's page shows now (around its list or its state); null before the tab first opens.
    shared::SmartRefresher* refresherOf(int tabIndex) const;
    // The header that holds the tabs and slides away while a list scrolls on.
    shared::ScrollAwayHeaderWidget* tabHeader() const { return m_header; }

    // Opens a conversation where the host wants it.
    void onSelectChat(const QString& id);
    // Back: closes the open search; false when there was none (the page may go).
    bool handleBack();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Tab goes from the tab row to the open tab's list and on past the page,
    // Shift+Tab back: the row is rebuilt as its counts change and would come
    // last in the window's order otherwise.
    bool focusNextPrevChild(bool next) override;

private:
    class TabPage;

    QList<Tab> buildTabs() const;
    void registerHostTabs();
    void rebuildTabSet(bool keepOpen);
    void rebuildTabBar();
    // A tab's page is built when the tab first opens and kept after it, with
    // its list and where it was scrolled to.
    TabPage* pageFor(const Tab& tab);
    TabPage* builtPage(int tabIndex) const;  // null while the tab has not opened
    void onTabChanged(int index);
    void syncTabIndex();
    void publishAgentsTabOpen();
    std::pair<qint64, qint64> unreadOf(OptKind kind) const;
    void bounceChangedBadges();
    void bounceTab(OptKind kind);
    void syncSearch();
    void setPagesOpacity(qreal opacity);
    void closeSearch();
    int indexOfTab(const Tab& tab) const;

    ConversationsPageParams m_params;
    ConversationsController& m_controller;
    // Null once the controller is gone (sign-out ends it before the page): the unread summary can still change.
    QPointer<ConversationsController> m_controllerAlive;
    QList<Tab> m_tabs;
    int m_index = 0;
    Tab m_open;
    ConversationsNavBar* m_navBar = nullptr;
    ConversationsSearchBarWidget* m_searchBar = nullptr;
    ConversationsSearchContentWidget* m_searchContent = nullptr;
    QWidget* m_tabHolder = nullptr;
    shared::ScrollAwayHeaderWidget* m_header = nullptr;
    shared::FilterTabBarWidget* m_tabBar = nullptr;
    shared::FilterTabController* m_tabController = nullptr;
    QStackedWidget* m_stack = nullptr;
    // The pages' fade while the search opens or closes; none at full opacity.
    QGraphicsOpacityEffect* m_pagesFade = nullptr;
    QVariantAnimation* m_fade = nullptr;
    std::map<QString, TabPage*> m_pages;
    std::map<int, QVariantAnimation*> m_badgeBounces;  // by kind key (-1: all)
    std::map<int, std::pair<qint64, qint64>> m_badgeCounts;
    std::vector<common::Subscription> m_subscriptions;
};

// The stand-alone "AI agents" page's body: the user's agent chats, shared
// with the agents tab through the kept controller.
class AgentChatsListWidget : public QWidget {
    Q_OBJECT
public:
    explicit AgentChatsListWidget(QWidget* parent = nullptr);
    // Null while the page shows its loading or empty state before the first list.
    ConversationsListWidget* list() const;
    QWidget* loading() const;
    QWidget* empty() const;
    // The pull-to-refresh frame shown now (around the list or the state).
    shared::SmartRefresher* refresher() const;

private:
    ConversationsController& m_controller;
    PulledRows* m_rows;
    std::vector<common::Subscription> m_subscriptions;
};

}  // namespace conversation
