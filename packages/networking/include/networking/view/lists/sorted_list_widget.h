#pragma once

#include <functional>
#include <vector>

#include <QAbstractListModel>
#include <QList>
#include <QListView>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QWidget>

#include "networking/view/lists/az_index_bar.h"
#include "networking/view_items/section_items.h"

namespace networking {

// The rows of an A-Z list of menu entries, with each row's painted layout
// kept for the width it was last drawn at.
class SortedListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    void setItems(const QList<AZItem>& items);
    const QList<AZItem>& items() const { return m_items; }
    const AZItem* itemAt(int row) const;
    // Marks the rows of `value` selected and every other row not, in place.
    void selectValue(const QString& value);
    // The row of the first entry of `tag`; -1 when none has it.
    int rowOfTag(const QString& tag) const;
    QStringList tags() const;

    // What a row paints at one width: the elided title and the round icon.
    struct RowCache {
        int width = -1;
        qreal pixelRatio = 0;
        QString title;
        QPixmap icon;
    };
    const RowCache& cacheOf(int row, int width, qreal pixelRatio) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<AZItem> m_items;
    mutable std::vector<RowCache> m_cache;
};

// Paints a letter band above the first entry of each letter and the entry's
// row: its icon, title, subtitle and, when selected, a light fill.
class SortedRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 48;
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The height of the row of `item`.
    static int heightOf(const AZItem& item);
};

// An A-Z indexed list of menu entries with the letter index bar at its right
// edge; a tap (or Enter) on an entry runs the tap action with its item.
class SortedListWidget : public QWidget {
    Q_OBJECT
public:
    SortedListWidget(QList<AZItem> items, std::function<void(const ListMenuViewItem&)> onTap,
                     QWidget* parent = nullptr);
    // Shows other entries (or the same with another selection) in place.
    void setItems(const QList<AZItem>& items);
    QListView* list() const { return m_list; }
    SortedListModel* model() const { return m_model; }
    AzIndexBar* indexBar() const { return m_bar; }
    // The height of every row together.
    int contentHeight() const;

private:
    std::function<void(const ListMenuViewItem&)> m_onTap;
    QListView* m_list;
    SortedListModel* m_model;
    AzIndexBar* m_bar;
};

}  // namespace networking
