#include <gtest/gtest.h>

#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTest>

#include "shared/widgets/rows/measured_list_view.h"
#include "testing/await.h"

using shared::MeasuredListView;

namespace {

// Rows of 50 but every third 80; what was measured and how each row was painted.
class RowsDelegate : public QStyledItemDelegate {
public:
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        ++measured;
        return {100, index.row() % 3 == 2 ? 80 : 50};
    }
    void paint(QPainter*, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        states.insert(index.row(), option.state);
    }
    mutable int measured = 0;
    mutable QHash<int, QStyle::State> states;
};

// 100 rows; every tenth (a header) is not enabled.
class MeasuredListViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 100; ++i) {
            auto* item = new QStandardItem(QString::number(i));
            if (i % 10 == 0) item->setEnabled(false);
            model.appendRow(item);
        }
        view.setItemDelegate(&delegate);
        view.setMouseTracking(true);
        view.setModel(&model);
        view.resize(300, 400);
        view.show();
        testing_support::flushEvents();
    }
    int current() const { return view.currentIndex().row(); }
    void press(Qt::Key key) { QTest::keyClick(&view, key); }

    QStandardItemModel model;
    RowsDelegate delegate;
    MeasuredListView view;
};

TEST_F(MeasuredListViewTest, TheKeysMoveTheCurrentRowOverTheEnabledRows) {
    view.setCurrentIndex(model.index(9, 0));
    press(Qt::Key_Down);
    EXPECT_EQ(current(), 11);  // over the header
    press(Qt::Key_Up);
    EXPECT_EQ(current(), 9);
    press(Qt::Key_Home);
    EXPECT_EQ(current(), 1);
    // A page down lands one screen (400) further: row 1 starts at 50, 450 is in row 7.
    press(Qt::Key_PageDown);
    EXPECT_EQ(current(), 7);
    press(Qt::Key_End);
    EXPECT_EQ(current(), 99);
    // The current row is scrolled into view.
    const QRect last = view.visualRect(model.index(99, 0));
    EXPECT_GE(last.top(), 0);
    EXPECT_LE(last.bottom(), view.viewport()->height());
    EXPECT_EQ(view.verticalScrollBar()->value(), view.verticalScrollBar()->maximum());
}

// Scrolled into view, a row comes to the nearer edge; one taller than the
// list comes with its top in view, where a click on its middle still lands.
TEST_F(MeasuredListViewTest, ARowScrolledIntoViewShowsItsTopWhenTallerThanTheList) {
    QScrollBar* bar = view.verticalScrollBar();
    // Row 8 (80 high) spans 460 to 540, below the 400 shown; row 1 spans 50 to 100.
    view.scrollTo(model.index(8, 0));
    EXPECT_EQ(view.visualRect(model.index(8, 0)).bottom() + 1, view.viewport()->height());
    view.scrollTo(model.index(1, 0));
    EXPECT_EQ(view.visualRect(model.index(1, 0)).top(), 0);

    view.resize(300, 60 + view.height() - view.viewport()->height());
    testing_support::flushEvents();
    ASSERT_EQ(view.viewport()->height(), 60);
    bar->setValue(0);
    view.scrollTo(model.index(8, 0));
    const QRect tall = view.visualRect(model.index(8, 0));
    EXPECT_EQ(tall.top(), 0);
    EXPECT_EQ(tall.height(), 80);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, tall.center());
    EXPECT_EQ(current(), 8);
    EXPECT_EQ(view.visualRect(model.index(8, 0)).top(), 0) << "a press on it does not scroll it";
}

TEST_F(MeasuredListViewTest, TheRowUnderTheMousePaintsHoveredAndALookChangeIsNotMeasured) {
    // Rows 0 and 1 are 50 high, row 2 80: y = 120 is in row 2.
    QTest::mouseMove(view.viewport(), QPoint(40, 120));
    EXPECT_EQ(view.hoveredRow(), 2);
    delegate.states.clear();
    view.viewport()->repaint();
    ASSERT_TRUE(delegate.states.contains(2));
    EXPECT_TRUE(delegate.states.value(2) & QStyle::State_MouseOver);
    EXPECT_FALSE(delegate.states.value(1) & QStyle::State_MouseOver);

    // A change of looks over every row paints again without measuring; a
    // change of a row's data measures that row alone.
    delegate.measured = 0;
    emit model.dataChanged(model.index(0, 0), model.index(99, 0), {Qt::DecorationRole});
    EXPECT_EQ(delegate.measured, 0);
    model.item(5)->setText(QStringLiteral("five"));
    EXPECT_EQ(delegate.measured, 1);

    // A row taken out above the hovered one moves the hover with its row.
    model.removeRow(0);
    EXPECT_EQ(view.hoveredRow(), 1);
    model.removeRow(1);
    EXPECT_EQ(view.hoveredRow(), -1);
}

// Rows whose heights do not follow the width are measured once when the list
// is shown, and not again when its width changes (the scroll bar coming).
TEST(MeasuredListViewShown, AListNotShownYetMeasuresItsRowsOnceWhenShown) {
    QStandardItemModel model;
    for (int i = 0; i < 299; ++i) model.appendRow(new QStandardItem(QString::number(i)));
    RowsDelegate delegate;
    MeasuredListView view;
    view.setItemDelegate(&delegate);
    view.setHeightsFollowWidth(false);
    view.setModel(&model);
    view.resize(300, 400);
    model.appendRow(new QStandardItem(QStringLiteral("299")));
    testing_support::flushEvents();
    EXPECT_EQ(delegate.measured, 0);
    view.show();
    testing_support::flushEvents();
    EXPECT_EQ(delegate.measured, 300);
    // 100 rows of 80 and 200 of 50.
    EXPECT_EQ(view.verticalScrollBar()->maximum(), 100 * 80 + 200 * 50 - view.viewport()->height());
    EXPECT_EQ(view.visualRect(model.index(5, 0)), QRect(0, 280, view.viewport()->width(), 80));
    view.resize(360, 400);
    testing_support::flushEvents();
    EXPECT_EQ(delegate.measured, 300);
    // Heights that follow the width: a new width measures them all again.
    view.setHeightsFollowWidth(true);
    view.resize(320, 400);
    testing_support::flushEvents();
    EXPECT_EQ(delegate.measured, 600);
}

}  // namespace
