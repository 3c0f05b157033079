#pragma once

#include <functional>

#include <QAbstractButton>
#include <QList>
#include <QWidget>

#include "networking/view_items/section_items.h"

class QVBoxLayout;

namespace networking {

class SortedListWidget;

// One row of a plain list menu: the entry's icon, title and subtitle, with a
// light fill while it is selected; a click runs the tap action.
class ListItemsWidget : public QAbstractButton {
    Q_OBJECT
public:
    ListItemsWidget(ListMenuViewItem item, std::function<void(const ListMenuViewItem&)> onTap,
                    QWidget* parent = nullptr);
    const ListMenuViewItem& item() const { return m_item; }
    void setSelected(bool selected);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ListMenuViewItem m_item;
};

// A searchable list pop-up: the header view (its search field) above the
// entries, from A to Z under their letters when sorted entries are given,
// else as a plain list. Without sorted entries the pop-up keeps `height`
// (at most `maxHeight`); with them it is as tall as its rows, up to
// `maxHeight`, and the list scrolls. A tap selects the entry, clears every
// entry of another value and reports it.
class ListMenuPopUpWidget : public QWidget {
    Q_OBJECT
public:
    struct Args {
        qreal maxHeight = 0;
        qreal height = 0;
        QWidget* headerView = nullptr;
        QList<ListMenuViewItem> items;
        QList<AZItem> sortedItems;
        std::function<void(const ListMenuViewItem&)> onTap;
    };
    explicit ListMenuPopUpWidget(Args args, QWidget* parent = nullptr);

    // Shows other entries in place (the search field keeps its focus).
    void setItems(QList<ListMenuViewItem> items, QList<AZItem> sortedItems);
    const QList<ListMenuViewItem>& items() const { return m_args.items; }
    const QList<AZItem>& sortedItems() const { return m_args.sortedItems; }
    SortedListWidget* sortedList() const { return m_sorted; }
    QWidget* plainList() const { return m_plain; }
    QList<ListItemsWidget*> plainRows() const;

    void onTap(const ListMenuViewItem& tapped);

private:
    // The first entry without a subtitle starts selected.
    void searchItem();
    void rebuild();

    Args m_args;
    QVBoxLayout* m_column;
    SortedListWidget* m_sorted;
    QWidget* m_plain;
    QVBoxLayout* m_plainColumn;
};

}  // namespace networking
