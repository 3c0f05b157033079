/*
 * A list view of one column whose rows each have the height their delegate asks for. The heights
 * and the running tops are kept per row and brought up to date from the model's signals, so
 * scrolling, painting, hit testing and the cursor keys find rows by searching the tops without
 * asking the delegate again. While the list hasn't been shown, heights stay 0 and measuring waits
 * for the show event. Any change to the heights has to be followed by placeFrom() and then
 * updateGeometries(), in that order.
 */
#include "shared/widgets/rows/measured_list_view.h"

#include <algorithm>

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

namespace shared {

MeasuredListView::MeasuredListView(QWidget* parent) : QAbstractItemView(parent) {
    // Scrolling by pixel makes the scroll bar's value a y position in the content, which
    // verticalOffset() relies on.
    setVerticalScrollMode(ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// Offers the delegate the width noted by the last measureAll(), so rows measured later get the
// same width as the others. The height is open, as it is what is being asked for.
QStyleOptionViewItem MeasuredListView::measuring() const {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = QRect(0, 0, m_width, 0);
    return option;
}

// An invalid size hint has a height of -1; taken as 0, it keeps the tops from ever decreasing,
// which the binary search in lastRowFrom() needs.
int MeasuredListView::measure(const QStyleOptionViewItem& option, int row) const {
    return std::max(0, itemDelegate()->sizeHint(option, model()->index(row, 0, rootIndex())).height());
}

// Recomputes the tops from `row` down and trusts those above it. Heights of 40, 60 and 50 give
// tops of 0, 40 and 100.
void MeasuredListView::placeFrom(int row) {
    m_tops.resize(m_heights.size());
    for (size_t i = size_t(std::max(0, row)); i < m_heights.size(); ++i)
        m_tops[i] = i == 0 ? 0 : m_tops[i - 1] + m_heights[i - 1];
}

// Starts over for all rows. Even unmeasured, there is one height per row, so the row signals can
// insert and erase at their positions.
void MeasuredListView::measureAll() {
    m_width = viewport()->width();
    const int rows = model() ? model()->rowCount(rootIndex()) : 0;
    m_heights.assign(size_t(rows), 0);
    // Hidden, the rows wait to be measured until the list is shown.
    m_measured = isVisible();
    if (m_measured) {
        const QStyleOptionViewItem option = measuring();
        for (int i = 0; i < rows; ++i) m_heights[size_t(i)] = measure(option, i);
    }
    placeFrom(0);
    if (m_hovered >= rows) m_hovered = -1;
    updateGeometries();
    viewport()->update();
}

void MeasuredListView::reset() {
    QAbstractItemView::reset();
    // After a reset the old row number may stand for another item, so the hover waits for the next
    // mouse event.
    m_hovered = -1;
    measureAll();
}

void MeasuredListView::doItemsLayout() {
    // Rows are measured as they change: again only when something else did.
    const int rows = model() ? model()->rowCount(rootIndex()) : 0;
    // Three things call for a full measure: heights not yet valid, a new width when heights depend
    // on it, and a row count that no longer matches the model.
    if (!m_measured || (m_followWidth && viewport()->width() != m_width) || size_t(rows) != m_heights.size()) {
        measureAll();
    } else {
        updateGeometries();
        viewport()->update();
    }
    QAbstractItemView::doItemsLayout();
}

void MeasuredListView::showEvent(QShowEvent* event) {
    QAbstractItemView::showEvent(event);
    // The widget already counts as visible here, so measureAll() really measures.
    if (!m_measured) measureAll();
}

void MeasuredListView::changeEvent(QEvent* event) {
    // Set before the base class runs, because it lays the items out again on these events and
    // doItemsLayout() measures only when the flag is down.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) m_measured = false;
    QAbstractItemView::changeEvent(event);
}

// Only the new rows are measured; those below just move. Inserting rows 2 and 3 shifts a hover on
// row 5 to 7. Rows under another parent aren't shown and are ignored.
void MeasuredListView::rowsInserted(const QModelIndex& parent, int first, int last) {
    QAbstractItemView::rowsInserted(parent, first, last);
    if (parent != rootIndex()) return;
    std::vector<int> heights;
    heights.assign(size_t(last - first + 1), 0);
    if (m_measured) {
        const QStyleOptionViewItem option = measuring();
        for (int i = first; i <= last; ++i) heights[size_t(i - first)] = measure(option, i);
    }
    m_heights.insert(m_heights.begin() + first, heights.cbegin(), heights.cend());
    placeFrom(first);
    if (m_hovered >= first) m_hovered += last - first + 1;
    updateGeometries();
    viewport()->update();
}

// Runs while the model still holds the rows, so the heights are ahead of the model until the
// removal is done. Removing rows 2 to 4 moves a hover on row 6 to 3, and drops one on row 3.
void MeasuredListView::rowsAboutToBeRemoved(const QModelIndex& parent, int first, int last) {
    QAbstractItemView::rowsAboutToBeRemoved(parent, first, last);
    if (parent != rootIndex()) return;
    m_heights.erase(m_heights.begin() + first, m_heights.begin() + last + 1);
    placeFrom(first);
    if (m_hovered > last)
        m_hovered -= last - first + 1;
    else if (m_hovered >= first)
        m_hovered = -1;
    updateGeometries();
    viewport()->update();
}

void MeasuredListView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                   const QList<int>& roles) {
    QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
    // An empty role list means in Qt that everything may have changed. Other roles, such as a
    // colour, only need the repaint at the end.
    const bool sizes =
        m_measured && (roles.isEmpty() || roles.contains(Qt::SizeHintRole) || roles.contains(Qt::DisplayRole));
    int moved = -1;
    const QStyleOptionViewItem option = sizes ? measuring() : QStyleOptionViewItem();
    for (int i = topLeft.row(); sizes && i <= bottomRight.row() && i < int(m_heights.size()); ++i) {
        const int height = measure(option, i);
        if (height == m_heights[size_t(i)]) continue;
        m_heights[size_t(i)] = height;
        // The first changed row keeps its own top, so placing starts at the row after it.
        if (moved < 0) moved = i + 1;
    }
    // Only a row whose height changed moves the rows below it.
    if (moved >= 0) {
        placeFrom(moved);
        updateGeometries();
    }
    viewport()->update();
}

void MeasuredListView::updateGeometries() {
    // The content ends where the last row ends: a top of 100 and a height of 50 make 150, which in
    // a viewport of 120 gives a range of 0 to 30.
    const int content = m_tops.empty() ? 0 : m_tops.back() + m_heights.back();
    verticalScrollBar()->setSingleStep(24);
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, std::max(0, content - viewport()->height()));
    QAbstractItemView::updateGeometries();
}

void MeasuredListView::resizeEvent(QResizeEvent* event) {
    QAbstractItemView::resizeEvent(event);
    if (!m_measured || (m_followWidth && viewport()->width() != m_width))
        measureAll();
    else
        updateGeometries();
}

int MeasuredListView::verticalOffset() const { return verticalScrollBar()->value(); }

// Finds the last row starting at or above `y`, in content coordinates. With tops of 0, 40 and 100,
// 40 and 99 both give row 1, and 500 gives row 2. Among rows sharing a top it picks the last,
// which passes over rows of height 0. It returns 0 for an empty list too, so callers check for
// that first.
int MeasuredListView::lastRowFrom(int y) const {
    const auto after = std::upper_bound(m_tops.cbegin(), m_tops.cend(), y);
    return std::max(0, int(after - m_tops.cbegin()) - 1);
}

int MeasuredListView::rowAtY(int y) const {
    if (m_tops.empty() || y < 0) return -1;
    const int row = lastRowFrom(y);
    // lastRowFrom() also answers for positions below the content; comparing with the row's end
    // turns those into -1.
    return y < m_tops[size_t(row)] + m_heights[size_t(row)] ? row : -1;
}

QRect MeasuredListView::visualRect(const QModelIndex& index) const {
    if (!index.isValid() || index.row() >= int(m_tops.size())) return {};
    return {0, m_tops[size_t(index.row())] - verticalOffset(), viewport()->width(), m_heights[size_t(index.row())]};
}

QModelIndex MeasuredListView::indexAt(const QPoint& point) const {
    const int row = rowAtY(point.y() + verticalOffset());
    return row < 0 || !model() ? QModelIndex() : model()->index(row, 0, rootIndex());
}

void MeasuredListView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    const QRect rect = visualRect(index);
    // A row of height 0, as before measuring, has no valid rectangle, so there is nothing to
    // scroll to.
    if (!rect.isValid()) return;
    QScrollBar* bar = verticalScrollBar();
    // Back to content coordinates, which is what the scroll bar takes. Its setValue() keeps the
    // results below within the range.
    const int top = rect.top() + verticalOffset();
    const int visible = viewport()->height();
    if (hint == PositionAtTop || (hint == EnsureVisible && rect.top() < 0))
        bar->setValue(top);
    else if (hint == PositionAtBottom || (hint == EnsureVisible && rect.bottom() >= visible))
        // A row taller than the list shows its top.
        bar->setValue(std::min(top, top + rect.height() - visible));
    else if (hint == PositionAtCenter)
        bar->setValue(top - (visible - rect.height()) / 2);
}

// Walks from `row` itself in steps of 1 or -1 to the first enabled row. A start outside the list
// gives -1, so callers may pass one past either end.
int MeasuredListView::enabledFrom(int row, int step) const {
    const int rows = int(m_heights.size());
    for (; row >= 0 && row < rows; row += step)
        if (model()->index(row, 0, rootIndex()).flags() & Qt::ItemIsEnabled) return row;
    return -1;
}

QModelIndex MeasuredListView::moveCursor(CursorAction action, Qt::KeyboardModifiers) {
    const int rows = int(m_heights.size());
    if (!model() || rows == 0) return {};
    const QModelIndex current = currentIndex();
    const int at = current.isValid() ? current.row() : -1;
    int row = -1;
    switch (action) {
        case MoveUp:
        // Without a current row, going up picks the first enabled one, as going down does.
        case MovePrevious: row = at < 0 ? enabledFrom(0, 1) : enabledFrom(at - 1, -1); break;
        case MoveDown:
        case MoveNext: row = enabledFrom(at + 1, 1); break;
        case MoveHome: row = enabledFrom(0, 1); break;
        case MoveEnd: row = enabledFrom(rows - 1, -1); break;
        case MovePageUp:
        case MovePageDown: {
            const int from = at < 0 ? 0 : m_tops[size_t(at)];
            const int page = viewport()->height();
            const bool up = action == MovePageUp;
            // The target stays between the first and the last top. From a top of 100 with a page
            // of 300, page down aims at 400 and lands on the row lying there.
            const int target = std::clamp(up ? from - page : from + page, 0, m_tops.back());
            const int landed = lastRowFrom(target);
            // If the landing row is disabled, the search goes back towards the start, so the
            // cursor moves no more than a page; the other direction is tried only when that finds
            // nothing.
            row = up ? enabledFrom(landed, 1) : enabledFrom(landed, -1);
            if (row < 0) row = up ? enabledFrom(landed, -1) : enabledFrom(landed, 1);
            break;
        }
        case MoveLeft:
        case MoveRight: return current;
    }
    // With no enabled row in that direction the cursor stays where it is.
    return row < 0 ? current : model()->index(row, 0, rootIndex());
}

// Repaints just the row left and the row entered; -1 stands for none.
void MeasuredListView::setHovered(int row) {
    if (row == m_hovered) return;
    const int old = std::exchange(m_hovered, row);
    for (const int r : {old, row})
        if (r >= 0 && r < int(m_tops.size())) viewport()->update(visualRect(model()->index(r, 0, rootIndex())));
}

bool MeasuredListView::viewportEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::HoverEnter:
        case QEvent::HoverMove: {
            const QModelIndex under = indexAt(static_cast<QSinglePointEvent*>(event)->position().toPoint());
            setHovered(under.isValid() ? under.row() : -1);
            break;
        }
        case QEvent::Leave:
        case QEvent::HoverLeave: setHovered(-1); break;
        default: break;
    }
    return QAbstractItemView::viewportEvent(event);
}

void MeasuredListView::paintEvent(QPaintEvent* event) {
    if (!model() || m_tops.empty()) return;
    QPainter painter(viewport());
    const int offset = verticalOffset();
    const QRect area = event->rect();
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // Each row starts again from this state, so the hover or focus flag of one row doesn't carry
    // over to the next.
    const QStyle::State base = option.state;
    const QModelIndex current = currentIndex();
    // Starts at the row under the top of the area and stops at the first one below it, so the cost
    // depends on the rows repainted and not on the length of the list.
    for (int row = lastRowFrom(area.top() + offset); row < int(m_tops.size()); ++row) {
        const int top = m_tops[size_t(row)] - offset;
        if (top > area.bottom()) break;
        const QModelIndex index = model()->index(row, 0, rootIndex());
        option.rect = QRect(0, top, viewport()->width(), m_heights[size_t(row)]);
        option.state = base;
        if (row == m_hovered) option.state |= QStyle::State_MouseOver;
        if (index == current && hasFocus()) option.state |= QStyle::State_HasFocus;
        itemDelegate()->paint(&painter, option, index);
    }
}

}  // namespace shared
