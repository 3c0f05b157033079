/*
 * Shows items grouped under tags in a scrolling list with an index bar at its side. The items live
 * in the model; the delegate paints them from there, with elided titles and scaled icons cached
 * per row, and the bar gets its tags and row numbers from the same model. A group's header is not
 * a row of its own but extra height on the group's first row, so heights and painting both depend
 * on isGroupStart. Items must be replaced through the widget, which renews the model first and the
 * bar's tags after it.
 */
#include "networking/view/lists/sorted_list_widget.h"

#include <QHBoxLayout>
#include <QPainter>

#include "networking/util/enums_icons.h"
#include "shared/theme/text_styles.h"

namespace networking {

namespace colors = relationship_colors;

namespace sorted_rows {
const QColor kSelectedFill(0xEB, 0xEC, 0xF0);
constexpr int kRowInset = 12;
constexpr int kRowIconSide = 24;
constexpr int kRowGap = 12;

shared::TextStyle titleStyle() { return shared::TextStyles::medium.style(colors::ink, 15); }
shared::TextStyle subtitleStyle() { return shared::TextStyles::regular.style(colors::grey, 14); }
}  // namespace sorted_rows

using namespace sorted_rows;

void SortedListModel::setItems(const QList<AZItem>& items) {
    beginResetModel();
    m_items = items;
    // cacheOf indexes this by row without a check, so it must be as long as m_items; assigning
    // also drops the texts and icons of the old items.
    m_cache.assign(size_t(items.size()), {});
    endResetModel();
}

// Returns null for a row out of range. The pointer leads into m_items and is good only until the
// items are next changed.
const AZItem* SortedListModel::itemAt(int row) const {
    return row >= 0 && row < m_items.size() ? &m_items.at(row) : nullptr;
}

// Selection is a flag on the items, not the view's own. Each entry with this value is marked,
// duplicates included, and a value that matches nothing clears the selection. No reset is sent, so
// the view keeps its scroll position and the cached titles stay valid.
void SortedListModel::selectValue(const QString& value) {
    for (AZItem& entry : m_items) entry.item.isSelected = entry.item.value == value;
    if (!m_items.isEmpty()) emit dataChanged(index(0), index(int(m_items.size()) - 1));
}

// Finds the row that carries the group's header, or -1. It tests the same flag as tags(), so a tag
// taken from there leads to a row.
int SortedListModel::rowOfTag(const QString& tag) const {
    for (qsizetype i = 0; i < m_items.size(); ++i)
        if (m_items.at(i).isGroupStart && m_items.at(i).tag == tag) return int(i);
    return -1;
}

QStringList SortedListModel::tags() const {
    QStringList tags;
    for (const AZItem& entry : m_items)
        if (entry.isGroupStart) tags << entry.tag;
    return tags;
}

// Fills a row's cache when it is first painted at a given width and pixel ratio. The reference
// points into m_cache, so it must not be kept across setItems.
const SortedListModel::RowCache& SortedListModel::cacheOf(int row, int width, qreal pixelRatio) const {
    RowCache& cache = m_cache[size_t(row)];
    if (cache.width == width && cache.pixelRatio == pixelRatio) return cache;
    const ListMenuViewItem& item = m_items.at(row).item;
    // At width 300, the insets leave 276, an icon takes 24 + 12 and leaves 240, and a subtitle 50
    // wide takes 62 and leaves 178 for the title. A long subtitle can push this below zero, hence
    // the max below.
    int room = width - 2 * kRowInset;
    if (item.icon) room -= kRowIconSide + kRowGap;
    if (item.subtitle) room -= QFontMetrics(subtitleStyle().font()).horizontalAdvance(*item.subtitle) + kRowGap;
    cache.title = QFontMetrics(titleStyle().font()).elidedText(item.title, Qt::ElideRight, std::max(0, room));
    // The icon does not depend on the width, so a resize only elides the title again. The test
    // needs the old ratio and must come before the new one is stored.
    if (item.icon && cache.pixelRatio != pixelRatio) cache.icon = item.icon->roundPixmap(kRowIconSide, pixelRatio);
    cache.width = width;
    cache.pixelRatio = pixelRatio;
    return cache;
}

int SortedListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_items.size()); }

QVariant SortedListModel::data(const QModelIndex& index, int role) const {
    const AZItem* entry = itemAt(index.row());
    if (!entry || role != Qt::DisplayRole) return {};
    return entry->item.title;
}

// The one source of row height, for the view as well as contentHeight; paint has to split off the
// same kAzHeaderHeight.
int SortedRowDelegate::heightOf(const AZItem& item) { return kRowHeight + (item.isGroupStart ? kAzHeaderHeight : 0); }

QSize SortedRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    // The cast requires the view to sit directly on a SortedListModel; a proxy model in between
    // would break it here and in paint.
    const AZItem* entry = static_cast<const SortedListModel*>(index.model())->itemAt(index.row());
    return entry ? QSize(0, heightOf(*entry)) : QSize();
}

void SortedRowDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = static_cast<const SortedListModel*>(index.model());
    const AZItem* entry = model->itemAt(index.row());
    if (!entry) return;
    // The first row of the list gets no divider, as nothing lies above it.
    if (entry->isGroupStart) paintAzHeader(*p, option.rect, entry->tag, index.row() > 0);
    const QRect row = option.rect.adjusted(0, entry->isGroupStart ? kAzHeaderHeight : 0, 0, 0);
    const qreal ratio = p->device() ? p->device()->devicePixelRatioF() : 1.0;
    const SortedListModel::RowCache& cache = model->cacheOf(index.row(), row.width(), ratio);
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QRectF pill = QRectF(row).adjusted(4, 2, -4, -2);
    if (entry->item.isSelected) {
        p->setPen(Qt::NoPen);
        p->setBrush(kSelectedFill);
        p->drawRoundedRect(pill, 12, 12);
    }
    if (option.state.testFlag(QStyle::State_HasFocus)) {
        p->setPen(QPen(colors::secondary, 2));
        p->setBrush(Qt::NoBrush);
        // A pen 2 wide is centred on its outline, so moving in by 1 keeps the ring inside the
        // pill.
        p->drawRoundedRect(pill.adjusted(1, 1, -1, -1), 12, 12);
    }
    // left and right close in on the title by the same constants that cacheOf subtracts; change
    // them in both places.
    int left = row.left() + kRowInset;
    if (entry->item.icon) {
        p->drawPixmap(left, row.top() + (row.height() - kRowIconSide) / 2, cache.icon);
        left += kRowIconSide + kRowGap;
    }
    int right = row.right() - kRowInset;
    if (entry->item.subtitle) {
        const shared::TextStyle style = subtitleStyle();
        p->setFont(style.font());
        p->setPen(style.color);
        const QRect box(left, row.top(), right - left, row.height());
        p->drawText(box, Qt::AlignRight | Qt::AlignVCenter, *entry->item.subtitle);
        right -= QFontMetrics(style.font()).horizontalAdvance(*entry->item.subtitle) + kRowGap;
    }
    const shared::TextStyle style = titleStyle();
    p->setFont(style.font());
    p->setPen(style.color);
    p->drawText(QRect(left, row.top(), std::max(0, right - left), row.height()), Qt::AlignLeft | Qt::AlignVCenter,
                cache.title);
    p->restore();
}

SortedListWidget::SortedListWidget(QList<AZItem> items, std::function<void(const ListMenuViewItem&)> onTap,
                                   QWidget* parent)
    : QWidget(parent), m_onTap(std::move(onTap)) {
    setObjectName(QStringLiteral("sortedList"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("sortedListView"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_model = new SortedListModel(m_list);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new SortedRowDelegate(m_list));
    row->addWidget(m_list, 1);
    m_bar = new AzIndexBar(
        m_list, [model = m_model](const QString& tag) { return model->rowOfTag(tag); }, this);
    row->addWidget(m_bar, 0, Qt::AlignVCenter);
    // The row is looked up at the moment of the tap, so the handler gets the item now shown there;
    // an index without an item or an empty callback does nothing.
    const auto tap = [this](const QModelIndex& index) {
        if (const AZItem* entry = m_model->itemAt(index.row()); entry && m_onTap) m_onTap(entry->item);
    };
    connect(m_list, &QListView::clicked, this, tap);
    connect(m_list, &QListView::activated, this, tap);
    // Comes last because setItems uses both the model and the bar.
    setItems(items);
}

void SortedListWidget::setItems(const QList<AZItem>& items) {
    m_model->setItems(items);
    m_bar->setTags(m_model->tags());
}

// Height of the whole list without scrolling, headers included: three items in two groups give 3 *
// kRowHeight + 2 * kAzHeaderHeight.
int SortedListWidget::contentHeight() const {
    int height = 0;
    for (const AZItem& entry : m_model->items()) height += SortedRowDelegate::heightOf(entry);
    return height;
}

}  // namespace networking
