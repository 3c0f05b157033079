#pragma once

#include <functional>

#include <QAbstractListModel>
#include <QHash>
#include <QStyledItemDelegate>

#include "presentation/notifications/notification_view_item.h"

namespace presentation {

// The rows of one notifications tab, in display order, with the unread flag
// each is shown with.
class NotificationListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    void setRows(QList<NotificationViewItem> rows, std::function<bool(const NotificationViewItem&)> isUnread);
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    QVariant data(const QModelIndex& index, int role) const override;
    const NotificationViewItem& row(int i) const { return m_rows.at(i); }
    bool unread(int i) const { return m_unread.at(i); }

private:
    QList<NotificationViewItem> m_rows;
    QList<bool> m_unread;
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
