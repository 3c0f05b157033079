#pragma once

#include <optional>

#include <QPointer>
#include <QWidget>

#include "presentation/notifications/notification_rows.h"
#include "presentation/notifications/notifications_controller.h"
#include "shared/screens/base_state.h"
#include "shared/widgets/rows/measured_list_view.h"

class QLabel;
class QPushButton;

namespace shared {
class FilterTabBarWidget;
class FilterTabController;
class LoadingIndicatorWidget;
class SmartRefresher;
class SwipePages;
}  // namespace shared

namespace presentation {

// A tab label of the notifications page: the text and, with unread rows,
// a count pill (red on the selected tab, pale red on the others).
class NotificationTabLabel : public QWidget {
    Q_OBJECT
public:
    explicit NotificationTabLabel(QString text, QWidget* parent = nullptr);
    void set(bool selected, int unread);
    bool selected() const { return m_selected; }
    int unread() const { return m_unread; }
    const QString& text() const { return m_text; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_text;
    bool m_selected = false;
    int m_unread = 0;
};

// One tab's list: the loading indicator while nothing is loaded, else the
// rows in display order with pull-to-refresh and load-more, over an error
// or empty block when there is nothing to list.
class NotificationTabPage : public QWidget {
    Q_OBJECT
public:
    NotificationTabPage(NotificationsController* controller, std::optional<NotificationApp> app,
                        QWidget* parent = nullptr);
    // Takes a change of the controller's rows into the list: a page or a
    // mark touches only its own rows.
    void take(const NotificationsChange& change);
    // The loading, error and empty blocks.
    void refresh();

    shared::MeasuredListView* list() const { return m_list; }
    NotificationListModel* model() const { return m_model; }
    shared::SmartRefresher* refresher() const { return m_refresher; }
    shared::LoadingIndicatorWidget* loading() const { return m_loading; }
    QWidget* emptyBlock() const { return m_empty; }
    QWidget* errorBlock() const { return m_error; }
    QPushButton* tryAgain() const { return m_tryAgain; }
    NotificationRowDelegate* delegate() const { return m_delegate; }

private:
    QCoro::Task<> pullToRefresh();
    QCoro::Task<> loadMore();

    QPointer<NotificationsController> m_controller;
    std::optional<NotificationApp> m_app;
    shared::MeasuredListView* m_list = nullptr;
    NotificationListModel* m_model = nullptr;
    NotificationRowDelegate* m_delegate = nullptr;
    shared::SmartRefresher* m_refresher = nullptr;
    shared::LoadingIndicatorWidget* m_loading = nullptr;
    QWidget* m_empty = nullptr;
    QWidget* m_error = nullptr;
    QPushButton* m_tryAgain = nullptr;
};

// The user's notifications in five tabs (all, chat, CRM, TMS, HRM) with
// read marks, pull-to-refresh and load-more. Opened by the phone home
// page's bell button; closed by its back button.
class NotificationsPage : public QWidget, public shared::BaseState<NotificationsController> {
    Q_OBJECT
public:
    static constexpr int kTabs = 5;

    explicit NotificationsPage(QWidget* parent = nullptr);
    ~NotificationsPage() override;

    // The application of tab `index` (none for all).
    static std::optional<NotificationApp> tabApp(int index);
    int selectedTab() const { return m_selected; }
    void selectTab(int index);

    QLabel* summary() const { return m_summary; }
    QWidget* readAllButton() const { return m_readAll; }
    QWidget* settingsButton() const { return m_settings; }
    QWidget* backButton() const { return m_back; }
    NotificationTabLabel* tabLabel(int index) const { return m_labels.at(index); }
    NotificationTabPage* tabPage(int index) const { return m_pages.at(index); }
    shared::SwipePages* pages() const { return m_stack; }
    shared::FilterTabBarWidget* tabBar() const { return m_tabBar; }

private:
    void refresh();
    void refreshCounts();
    void showComingSoon();

    int m_selected = 0;
    QWidget* m_back = nullptr;
    QLabel* m_summary = nullptr;
    QWidget* m_readAll = nullptr;
    QWidget* m_settings = nullptr;
    shared::FilterTabController* m_tabs = nullptr;
    shared::FilterTabBarWidget* m_tabBar = nullptr;
    QList<NotificationTabLabel*> m_labels;
    QList<NotificationTabPage*> m_pages;
    shared::SwipePages* m_stack = nullptr;
};

}  // namespace presentation
