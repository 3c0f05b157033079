#pragma once

#include <functional>
#include <optional>

#include <QAbstractListModel>
#include <QDate>
#include <QList>
#include <QListView>
#include <QStyledItemDelegate>
#include <QWidget>

#include "common/stream.h"
#include "networking/view_items/form_items.h"
#include "networking/view_items/view_items.h"
#include "shared/framework/base_getx_controller.h"
#include "shared/framework/rx.h"

class QHBoxLayout;
class QStackedWidget;

namespace networking {

// One day's notifications under its title ("today" or "5/3/2025").
struct NotificationListViewItem : shared::BaseViewItem {
    QString title;
    QList<NotificationViewItem> rows;
};

// The mini-app's own notifications: the filter chips and the stored
// notifications grouped by day, newest first.
class NotificationsController : public shared::BaseGetXController {
    Q_OBJECT
public:
    using BaseGetXController::BaseGetXController;

    shared::Rx<NotificationFilterListViewItem> filterBar;
    // The groups of every stored notification.
    QList<NotificationListViewItem> groups;
    // The groups on show: every group, or those of the selected kinds.
    shared::RxList<NotificationListViewItem> shownGroups;

    void initItem();
    // Follows the stored notifications of the signed-in user (after asking
    // the service for them, without waiting), handing every list to `onRows`.
    void getNotifications(std::function<void(const QList<NotificationViewItem>&)> onRows);
    // Newest first: today's under "today", then one group per earlier day.
    static QList<NotificationListViewItem> assignNotifications(QList<NotificationViewItem> rows,
                                                               QDate today = QDate::currentDate());
    // Shows the groups of the selected chips' kinds.
    void setFilter();
    // A tap on chip `index`: "all" and the kinds are never selected
    // together, and one chip always is.
    static void tapChip(NotificationFilterListViewItem& bar, int index);

    void onClose() override;

private:
    common::Subscription m_subscription;
};

struct NotificationMethodUtils {
    // A reminder's contact: its relationship sheet for the first id; nothing without ids.
    static void remindContact(const std::optional<QList<qint64>>& contactIds);
};

// What a tap on a notification of a kind runs: a reminder's opens its
// contact (NotificationMethodUtils::remindContact); the other kinds nothing.
struct MapNotificationTypeIconExtenssion {
    static std::function<void()> action(NotificationType type, const std::optional<QList<qint64>>& contactIds);
};

// The day headers and notification rows of the list, in order.
class NotificationRowsModel : public QAbstractListModel {
    Q_OBJECT
public:
    struct Row {
        bool header = false;
        QString title;              // a header's
        NotificationViewItem item;  // a notification's
        bool lastOfGroup = false;
    };
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    void setGroups(const QList<NotificationListViewItem>& groups);
    const Row& rowAt(int row) const { return m_rows.at(row); }

private:
    QList<Row> m_rows;
};

// Paints a day header or a notification: the kind's badge, the bold title
// and the time on one line, the body in grey below and a separator line.
// The wrapped body of each row is kept for the width it was laid out for.
class NotificationRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The time of day in the locale's short format; empty when it cannot be shown.
    static QString timeOf(const common::DateTime& moment);

private:
    struct Layout {
        int width = -1;
        QString title;
        QString body;  // wrapped to the width
        int bodyHeight = 0;
    };
    const Layout& layoutFor(const NotificationViewItem& item, int width) const;
    mutable QHash<qint64, Layout> m_layouts;
};

// The chips of the filter bar, one per kind; a tap runs `onChanged` after
// the bar was updated.
class FilterNotificationWidget : public QWidget {
    Q_OBJECT
public:
    FilterNotificationWidget(shared::Rx<NotificationFilterListViewItem>* bar, std::function<void()> onChanged,
                             QWidget* parent = nullptr);
    void refresh();
    QList<QWidget*> chips() const { return m_chips; }

private:
    shared::Rx<NotificationFilterListViewItem>* m_bar;
    std::function<void()> m_onChanged;
    QHBoxLayout* m_row = nullptr;
    QList<QWidget*> m_chips;
};

// The notifications sheet: the filter bar, then the day groups or the empty state.
class NotificationsPage : public QWidget {
    Q_OBJECT
public:
    explicit NotificationsPage(QWidget* parent = nullptr);
    ~NotificationsPage() override;

    NotificationsController& controller() { return *m_controller; }
    FilterNotificationWidget* filterBar() const { return m_filter; }
    QListView* list() const { return m_list; }
    NotificationRowsModel* rows() const { return m_model; }
    QWidget* emptyState() const { return m_empty; }

private:
    void show(const QList<NotificationListViewItem>& groups);

    std::unique_ptr<NotificationsController> m_controller;
    FilterNotificationWidget* m_filter = nullptr;
    QStackedWidget* m_content = nullptr;
    QListView* m_list = nullptr;
    NotificationRowsModel* m_model = nullptr;
    QWidget* m_empty = nullptr;
    common::Subscription m_groupsSubscription;
    common::Subscription m_filterSubscription;
};

}  // namespace networking
