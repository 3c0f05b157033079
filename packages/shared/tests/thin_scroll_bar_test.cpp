/*
 * Checks the application-wide scroll bar style on a live scroll area. Geometry is asked of the
 * style through its sub-control rectangles, while thickness is measured by grabbing the bar and
 * counting painted pixels. The fixture installs the style before it builds the window and waits
 * until the window is exposed, so the tests see a bar that is already laid out. The last test does
 * without the fixture and goes through the shared start-up instead.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>
#include <QVBoxLayout>

#include "screenshot.h"
#include "shared/framework/app_module.h"
#include "shared/framework/controller.h"
#include "shared/widgets/scroll/thin_scroll_bar_style.h"

using shared::ThinScrollBarStyle;

namespace {

// How many pixel columns of the bar's middle row the handle covers.
int handleWidth(QScrollBar* bar) {
    const QImage image = bar->grab().toImage();
    const int y = 10;                                             // inside the handle of a bar scrolled to the top
    const QColor clear = image.pixelColor(image.width() - 1, y);  // the handle keeps a pixel off the far edge
    int covered = 0;
    // Each comparison adds 0 or 1, so a blended column at the handle's edge counts as covered too.
    // The result is in image pixels, which match widget units only at a device pixel ratio of 1.
    for (int x = 0; x < image.width(); ++x) covered += image.pixelColor(x, y) != clear;
    return covered;
}

class ThinScrollBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        ThinScrollBarStyle::install();
        window = std::make_unique<QWidget>();
        window->resize(240, 200);
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        scroll = new QScrollArea(window.get());
        auto* content = new QWidget;
        // A height of 1200 in a window of 200 forces the vertical bar to show. The width of 200
        // leaves 40 pixels for bar and frame, so no horizontal bar shortens the vertical one.
        content->setFixedSize(200, 1200);
        scroll->setWidget(content);
        layout->addWidget(scroll);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    std::unique_ptr<QWidget> window;
    // Owned by the window, which deletes it; the fixture only borrows the pointer.
    QScrollArea* scroll = nullptr;
};

}  // namespace

TEST_F(ThinScrollBarTest, EveryScrollAreaGetsTheThinBarWithoutArrows) {
    EXPECT_TRUE(qobject_cast<ThinScrollBarStyle*>(QApplication::style()));
    QScrollBar* bar = scroll->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->width(), ThinScrollBarStyle::kExtent);

    // initFrom copies only what all widgets share, such as rectangle and state. The range, page
    // step and position have to be filled in by hand, because the style computes the rectangles
    // from the option.
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = Qt::Vertical;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.pageStep = bar->pageStep();
    option.sliderPosition = bar->value();
    for (const auto arrow : {QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSubLine})
        EXPECT_TRUE(bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, arrow, bar).isEmpty());
    // The handle spans the visible share of the content: 200 of 1200 pixels.
    const QRect handle = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
    // A bar 200 pixels high would give about 33; the tolerance of 2 absorbs rounding and the frame
    // around the viewport.
    EXPECT_NEAR(handle.height(), bar->height() * 200.0 / 1200.0, 2);
    EXPECT_EQ(handle.top(), 0);

    // A press on the track jumps there: there are no arrows to step with.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 2));
    // Polling accepts a jump made within the click as well as one that needs further turns of the
    // event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->value() == bar->maximum(); }, 2000));
}

TEST_F(ThinScrollBarTest, TheHandleWidensUnderThePointer) {
    QScrollBar* bar = scroll->verticalScrollBar();
    const int resting = handleWidth(bar);
    EXPECT_EQ(resting, ThinScrollBarStyle::kRestThickness);
    saveScreenshot(window.get(), "scroll_bar_resting");

    QTest::mouseMove(bar, QPoint(bar->width() / 2, 10));
    // Checked before the width, so that a pointer move that was not delivered stops the test here
    // and is not reported as a wrong thickness.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->underMouse(); }, 2000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return handleWidth(bar) == ThinScrollBarStyle::kHoverThickness; }, 2000))
        << handleWidth(bar);
    saveScreenshot(window.get(), "scroll_bar_hovered");

    // This point lies over the content, away from the bar at the right edge, so the bar loses the
    // pointer and must return to the width measured first.
    QTest::mouseMove(window.get(), QPoint(20, 20));
    EXPECT_TRUE(QTest::qWaitFor([&] { return handleWidth(bar) == resting; }, 2000));
}

TEST(ThinScrollBarStyle, SharedStartUpPutsItOnTheApplication) {
    shared::initShared();
    EXPECT_TRUE(qobject_cast<ThinScrollBarStyle*>(QApplication::style()));
    QStyle* installed = QApplication::style();
    ThinScrollBarStyle::install();
    // Comparing pointers catches a replacement by a new object of the same class, which the cast
    // above would let pass.
    EXPECT_EQ(QApplication::style(), installed) << "a second install keeps the style";
    shared::Controllers::reset();
}
