#pragma once

#include <vector>

#include <QAbstractItemView>

namespace shared {

// A list of rows of their own heights (the delegate's size hints) that keeps
// where each row starts: rows inserted are measured alone and move only the
// rows below them, a row changed is measured again alone, and a frame paints
// the rows in view. A QListView lays every row out again after each
// insertion, so a list that pages that way costs more with every page. A
// list not shown yet measures its rows once, when it is shown.
//
// A change that names its roles without Qt::SizeHintRole or
// Qt::DisplayRole (a look: a highlight, a check mark) is painted again
// without measuring. The row under the mouse is painted with
// QStyle::State_MouseOver; the arrows, Home, End and the page keys move the
// current row over the enabled rows.
class MeasuredListView : public QAbstractItemView {
    Q_OBJECT
public:
    explicit MeasuredListView(QWidget* parent = nullptr);

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;
    void reset() override;
    void doItemsLayout() override;
    // The row under the mouse; -1 for none.
    int hoveredRow() const { return m_hovered; }
    // Whether a row's height follows the width (wrapped text), so that a new
    // width measures every row again; it does unless told otherwise.
    void setHeightsFollowWidth(bool follow) { m_followWidth = follow; }

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override { return 0; }
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex&) const override { return false; }
    void setSelection(const QRect&, QItemSelectionModel::SelectionFlags) override {}
    QRegion visualRegionForSelection(const QItemSelection&) const override { return {}; }
    void rowsInserted(const QModelIndex& parent, int first, int last) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int first, int last) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;
    void updateGeometries() override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    // The option rows are measured with (made once for many rows: it is not light).
    QStyleOptionViewItem measuring() const;
    int measure(const QStyleOptionViewItem& option, int row) const;
    // The tops of the rows from `row` on, from the heights held.
    void placeFrom(int row);
    void measureAll();
    // The row under `y` of the content; none past the rows.
    int rowAtY(int y) const;
    // The last row that starts at or above `y` (0 above the first).
    int lastRowFrom(int y) const;
    void setHovered(int row);
    // The nearest enabled row from `row` on, going by `step`; -1 for none.
    int enabledFrom(int row, int step) const;

    std::vector<int> m_heights;
    std::vector<int> m_tops;
    int m_width = 0;
    bool m_measured = false;  // every height is the delegate's at m_width
    bool m_followWidth = true;
    int m_hovered = -1;
};

}  // namespace shared
