/*
 * Shows a menu of selectable items, either as a sorted list with letter groups or as a plain
 * column of row buttons, below an optional header. The widget keeps its own copy of the items, and
 * rebuild() picks the form from that copy and sets the fixed height. Taps from both forms arrive
 * in onTap(), which updates the stored flags, tells the caller and then refreshes what is on
 * screen.
 */
#include "networking/view/popup/list_menu_popup_widget.h"

#include <algorithm>

#include <QPainter>
#include <QVBoxLayout>

#include "networking/util/enums_icons.h"
#include "networking/view/lists/sorted_list_widget.h"
#include "shared/theme/screen_scale.h"
#include "shared/theme/text_styles.h"

namespace networking {

namespace {
// The sorted list's own rows, painted the same way in the plain list.
AZItem plainRowEntry(const ListMenuViewItem& item) {
    AZItem entry;
    entry.item = item;
    return entry;
}
}  // namespace

ListItemsWidget::ListItemsWidget(ListMenuViewItem item, std::function<void(const ListMenuViewItem&)> onTap,
                                 QWidget* parent)
    : QAbstractButton(parent), m_item(std::move(item)) {
    setObjectName(QStringLiteral("listItem_") + m_item.value);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setText(m_item.title);
    // The row hands over its own stored item, so the receiver sees the selection state as it was
    // before this tap.
    connect(this, &QAbstractButton::clicked, this, [this, onTap = std::move(onTap)] {
        if (onTap) onTap(m_item);
    });
}

void ListItemsWidget::setSelected(bool selected) {
    m_item.isSelected = selected;
    update();
}

// The width of 0 leaves the horizontal size to the layout. The height is the delegate's, so plain
// and sorted rows match.
QSize ListItemsWidget::sizeHint() const { return {0, SortedRowDelegate::kRowHeight}; }

void ListItemsWidget::paintEvent(QPaintEvent*) {
    // One entry of a model of its own, drawn by the sorted list's delegate.
    SortedListModel model;
    model.setItems({plainRowEntry(m_item)});
    QStyleOptionViewItem option;
    option.initFrom(this);
    option.rect = rect();
    if (!hasFocus()) option.state &= ~QStyle::State_HasFocus;
    QPainter p(this);
    SortedRowDelegate().paint(&p, option, model.index(0));
}

ListMenuPopUpWidget::ListMenuPopUpWidget(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args)) {
    setObjectName(QStringLiteral("listMenuPopUp"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(int(shared::units::h(12)));
    if (m_args.headerView) m_column->addWidget(m_args.headerView);
    m_sorted = new SortedListWidget(
        {}, [this](const ListMenuViewItem& item) { onTap(item); }, this);
    m_column->addWidget(m_sorted, 1);
    m_plain = new QWidget(this);
    m_plain->setObjectName(QStringLiteral("listMenuPlain"));
    m_plainColumn = new QVBoxLayout(m_plain);
    m_plainColumn->setContentsMargins(0, 0, 0, 0);
    m_plainColumn->setSpacing(0);
    m_column->addWidget(m_plain);
    // Below a plain list or an empty area, the rest of the fixed height.
    m_column->addStretch(1);
    searchItem();
    rebuild();
}

// Looks at direct children alone, so a row that rebuild() has detached no longer counts, even
// while its deletion is pending.
QList<ListItemsWidget*> ListMenuPopUpWidget::plainRows() const {
    return m_plain->findChildren<ListItemsWidget*>(Qt::FindDirectChildrenOnly);
}

// The selection flags in the new items are taken as they come. The preselection in searchItem()
// runs just once, in the constructor.
void ListMenuPopUpWidget::setItems(QList<ListMenuViewItem> items, QList<AZItem> sortedItems) {
    m_args.items = std::move(items);
    m_args.sortedItems = std::move(sortedItems);
    rebuild();
}

// Preselects the first item that has no subtitle and marks sorted entries with the same value. If
// every item has a subtitle, nothing is preselected.
void ListMenuPopUpWidget::searchItem() {
    const auto first = std::find_if(m_args.items.begin(), m_args.items.end(),
                                    [](const ListMenuViewItem& item) { return !item.subtitle; });
    if (first != m_args.items.end()) first->isSelected = true;
    for (AZItem& entry : m_args.sortedItems)
        if (first != m_args.items.end() && entry.item.value == first->value) entry.item.isSelected = true;
}

void ListMenuPopUpWidget::onTap(const ListMenuViewItem& tapped) {
    // The copy is needed because the reference may point into a row or list that the caller's
    // callback replaces through setItems().
    const ListMenuViewItem chosen = tapped;
    for (ListMenuViewItem& item : m_args.items) item.isSelected = item.value == chosen.value;
    for (AZItem& entry : m_args.sortedItems) entry.item.isSelected = entry.item.value == chosen.value;
    if (m_args.onTap) m_args.onTap(chosen);
    // The rows are looked up after the callback, so if it rebuilt the menu, the new rows get the
    // selection.
    m_sorted->model()->selectValue(chosen.value);
    for (ListItemsWidget* row : plainRows()) row->setSelected(row->item().value == chosen.value);
}

void ListMenuPopUpWidget::rebuild() {
    const bool hasItems = !m_args.items.isEmpty();
    // Sorted entries count just when there are plain items too. With items but no sorted entries
    // the plain column is used, and with no items both lists are hidden.
    const bool sorted = hasItems && !m_args.sortedItems.isEmpty();
    m_sorted->setItems(sorted ? m_args.sortedItems : QList<AZItem>{});
    m_sorted->setVisible(sorted);
    for (ListItemsWidget* row : plainRows()) {
        // A row may be the one whose click led here.
        row->hide();
        row->setParent(nullptr);
        row->deleteLater();
    }
    if (hasItems && !sorted)
        for (const ListMenuViewItem& item : m_args.items)
            m_plainColumn->addWidget(new ListItemsWidget(
                item, [this](const ListMenuViewItem& i) { onTap(i); }, m_plain));
    m_plain->setVisible(hasItems && !sorted);
    // The last layout item is the stretch added in the constructor, with or without a header. At 0
    // it leaves all spare height to the sorted list.
    m_column->setStretch(m_column->count() - 1, sorted ? 0 : 1);

    const int maxHeight = qRound(m_args.maxHeight);
    if (m_args.sortedItems.isEmpty()) {
        setFixedHeight(std::min(qRound(m_args.height), maxHeight));
        return;
    }
    // A sorted menu shrinks to its content up to the limit. With a header of 48, spacing of 12,
    // content of 200 and a limit of 400 it becomes 260 high, while content of 500 is capped at
    // 400.
    const int header = m_args.headerView ? m_args.headerView->sizeHint().height() + m_column->spacing() : 0;
    setFixedHeight(std::min(header + (sorted ? m_sorted->contentHeight() : 0), maxHeight));
}

}  // namespace networking
