#pragma once

#include <array>
#include <functional>

#include <QAbstractListModel>
#include <QHash>
#include <QStyledItemDelegate>

#include "presentation/notifications/notification_view_item.h"

namespace presentation {

// The rows of one notifications tab in display order: by period (today,
// yesterday, this week, earlier), each period in load order, with the unread
// flag each is shown with. Rows that follow in load order go to the end of
// their period, so a page is an insertion per period it touches and no row
// already held moves within its period; a mark changes its own rows in place.
class NotificationListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using IsUnread = std::function<bool(const NotificationViewItem&)>;

    using QAbstractListModel::QAbstractListModel;
    // Replaces the rows, given in load order.
    void setRows(const QList<NotificationViewItem>& rows, const IsUnread& isUnread);
    // Adds rows that follow the held ones in load order.
    void appendRows(const QList<NotificationViewItem>& rows, const IsUnread& isUnread);
    // Reads the unread flag of the rows of `id` again (of every row for an
    // empty id) and tells the rows whose flag changed.
    void refreshUnread(const QString& id, const IsUnread& isUnread);

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_count; }
    QVariant data(const QModelIndex& index, int role) const override;
    const NotificationViewItem& row(int i) const;
    bool unread(int i) const;

private:
    static constexpr int kPeriods = 4;
    struct Period {
        QList<NotificationViewItem> rows;
        QList<bool> unread;
    };
    struct Place {
        int period = 0;
        int index = 0;  // within its period
    };
    Place placeOf(int row) const;
    int firstRowOf(int period) const;

    std::array<Period, kPeriods> m_periods;
    QHash<QString, QList<Place>> m_places;  // the rows of each id
    int m_count = 0;
};

// Where the parts of one notification row lie at a given width.
struct NotificationRowLayout {
    QRectF tile;     // the 44 × 44 box
    QRectF subject;  // wraps
    QRectF time;
    QRectF body;    // empty without a body
    QRectF chips;   // empty without a change
    QRectF action;  // empty without an action
    QRectF dot;     // empty when read
    int height = 0;

    static NotificationRowLayout of(const NotificationViewItem& item, bool unread, int width);
};

// Paints notification rows and turns clicks into the row's tap or its
// action button's tap.
class NotificationRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    std::function<void(const NotificationViewItem&)> onTap;
    std::function<void(const NotificationViewItem&)> onAction;

    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    // The label of an action button.
    static QString actionLabel(NotificationAction action);

private:
    const NotificationRowLayout& layoutOf(const NotificationListModel& model, int row, int width) const;
    mutable QHash<QString, NotificationRowLayout> m_cache;  // by id, unread flag and width
};

}  // namespace presentation
