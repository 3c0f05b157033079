/*
 * Drives the pull-to-refresh wrapper, the support row, the section card and the empty state with
 * real drags, wheel turns and clicks, then reads their state through accessors and callback
 * counters. In the refresh tests a list goes into a SmartRefresher, which is sized and shown
 * before any gesture because scroll ranges and positions depend on the layout. A callback only
 * starts a refresh or a load: the test ends it with refreshCompleted, loadComplete, loadNoData or
 * loadFailed, and that choice decides whether the next gesture may start another.
 */
#include <gtest/gtest.h>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStringListModel>
#include <QTest>
#include <QVBoxLayout>

#include "framework_fixture.h"
#include "screenshot.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/cards/section_card_widget.h"
#include "shared/widgets/refresh/smart_refresher.h"
#include "shared/widgets/rows/support_row_widget.h"
#include "testing/gestures.h"
#include "testing/layout_checks.h"

using namespace shared;

namespace {
// A real drag on the list's viewport, down by `dy`.
void drag(QWidget* viewport, int dy) { testing_support::dragVertically(viewport, QPoint(100, 20), dy); }

// A positive delta turns towards the top and can pull the header. A negative one turns towards the
// end and can ask for more rows.
void wheel(QWidget* viewport, int delta) { testing_support::turnWheel(viewport, delta); }

// Builds a list of numbered rows whose model is a child of the view, so the two go together.
// Scrolling per pixel matters: it makes the scroll bar's values pixels, and the tests below place
// the bar at pixel distances such as 60 or 200 from the end. With scrolling per item those numbers
// would count rows.
QListView* longList(int rows) {
    QStringList items;
    for (int i = 0; i < rows; ++i) items << QStringLiteral("Row %1").arg(i);
    auto* view = new QListView();
    auto* model = new QStringListModel(items, view);
    view->setModel(model);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    return view;
}
}  // namespace

class RefreshTest : public FrameworkTest {};

TEST_F(RefreshTest, PullingPastSeventyRefreshesOncePerGesture) {
    int refreshes = 0;
    QListView* list = longList(5000);
    SmartRefresher refresher(list, {.onRefresh = [&] { ++refreshes; }});
    refresher.resize(320, 480);
    refresher.show();
    testing_support::flushEvents();

    // Never refreshed: no "Last updated -" line.
    EXPECT_EQ(refresher.lastUpdatedLine(tr("last_updated")), QString());
    // The header triggers at 70, so a drag of 40 springs back to idle with no distance left, while
    // the drag of 90 below refreshes on release.
    drag(list->viewport(), 40);  // not far enough
    EXPECT_EQ(refreshes, 0);
    EXPECT_EQ(refresher.headerStatus(), RefreshStatus::idle);
    EXPECT_EQ(refresher.pullDistance(), 0);

    drag(list->viewport(), 90);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(refresher.headerStatus(), RefreshStatus::refreshing);
    saveScreenshot(&refresher, QStringLiteral("refresh_header_refreshing"));
    drag(list->viewport(), 120);  // a pull while refreshing starts nothing
    EXPECT_EQ(refreshes, 1);
    // The time is read before the refresh completes. If the minute turns between the two readings,
    // the line may show either one, so the check accepts both texts.
    const QTime before = QTime::currentTime();
    refresher.refreshCompleted();
    EXPECT_EQ(refresher.headerStatus(), RefreshStatus::idle);  // not held
    const QString line = refresher.lastUpdatedLine(tr("last_updated"));
    EXPECT_TRUE(line == tr("last_updated") + ' ' + before.toString("HH:mm") ||
                line == tr("last_updated") + ' ' + QTime::currentTime().toString("HH:mm"))
        << line.toStdString();
    EXPECT_EQ(refresher.pullDistance(), 0);

    // The wheel at the top pulls too; the gesture ends when the wheel stops.
    wheel(list->viewport(), 120);
    wheel(list->viewport(), 120);
    // Wheel turns add up within one gesture: after two the header is still pulling, and the third
    // arms it.
    EXPECT_EQ(refresher.headerStatus(), RefreshStatus::pulling);
    saveScreenshot(&refresher, QStringLiteral("refresh_header_pulling"));
    wheel(list->viewport(), 120);
    EXPECT_EQ(refresher.headerStatus(), RefreshStatus::armed);
    wheel(list->viewport(), 120);
    // An armed header has not refreshed yet. A wheel has no release, so the call comes only after
    // a pause without turns, which needs a running event loop.
    EXPECT_EQ(refreshes, 1);
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return refreshes == 2; }));
    QTest::qWait(2 * SmartRefresher::kWheelEndMs);  // a second gesture end would call again
    EXPECT_EQ(refreshes, 2);
}

TEST_F(RefreshTest, ReachingTheEndLoadsMoreOnceUntilTheLoadEnds) {
    int loads = 0;
    QListView* list = longList(300);
    SmartRefresher refresher(list, {.enablePullUp = true, .onLoading = [&] { ++loads; }});
    refresher.resize(320, 480);
    refresher.show();
    testing_support::flushEvents();
    QScrollBar* bar = list->verticalScrollBar();
    // At 200 from the end the bar is still outside the loading zone of 70, so nothing is asked.
    bar->setValue(bar->maximum() - 200);
    EXPECT_EQ(loads, 0);
    bar->setValue(bar->maximum() - 60);  // within 70 of the end
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(refresher.footerStatus(), LoadStatus::loading);
    // Moving closer while a load runs asks nothing, since the footer is still loading.
    bar->setValue(bar->maximum());
    EXPECT_EQ(loads, 1);
    saveScreenshot(&refresher, QStringLiteral("refresh_footer_loading"));
    // loadComplete opens the footer for another load, but the next call comes only when the bar
    // moves again within the zone. After loadNoData the same kind of move asks nothing, so loads
    // stays at 2.
    refresher.loadComplete();
    bar->setValue(bar->maximum() - 10);
    EXPECT_EQ(loads, 2);
    refresher.loadNoData();
    bar->setValue(bar->maximum() - 30);
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(refresher.footerStatus(), LoadStatus::noMore);
}

// A list shorter than its view: "no more" stands right after the last row;
// a long one keeps it at the view's foot.
TEST_F(RefreshTest, TheNoMoreFooterFollowsTheLastRowOfAShortList) {
    // Three rows leave most of the 480 pixels empty, while 300 rows overflow them, so the two
    // rounds cover both places of the footer.
    for (const int rows : {3, 300}) {
        SCOPED_TRACE(rows);
        QListView* list = longList(rows);
        SmartRefresher refresher(list, {.enablePullUp = true});
        refresher.resize(320, 480);
        refresher.show();
        testing_support::flushEvents();
        refresher.loadNoData();
        testing_support::flushEvents();
        ASSERT_TRUE(refresher.footerView()->isVisible());
        const QRect last = list->visualRect(list->model()->index(rows - 1, 0));
        // QRect::bottom is the last pixel inside a row, so one more gives the first free pixel
        // below it, where the footer has to begin. The row's rectangle is in viewport coordinates
        // and the footer's in those of the refresher, hence the mapping.
        const int lastBottom = list->viewport()->mapTo(&refresher, last.bottomLeft()).y() + 1;
        if (rows == 3) {
            EXPECT_EQ(refresher.footerView()->y(), lastBottom);
            EXPECT_LT(refresher.footerView()->geometry().bottom(), 480 - 60);
            saveScreenshot(&refresher, QStringLiteral("refresh_footer_short_list"));
        } else {
            // The last pixel line of a widget 480 high is 479.
            EXPECT_EQ(refresher.footerView()->geometry().bottom(), 479);
        }
    }
}

TEST_F(RefreshTest, AFailedLoadAsksAgainOnTheNextWheelTurnAtTheEnd) {
    int loads = 0;
    QListView* list = longList(300);
    SmartRefresher refresher(list, {.enablePullUp = true, .onLoading = [&] { ++loads; }});
    refresher.resize(320, 480);
    refresher.show();
    testing_support::flushEvents();
    QScrollBar* bar = list->verticalScrollBar();
    bar->setValue(bar->maximum());
    ASSERT_EQ(loads, 1);
    // After a failure the bar's position alone no longer starts a load. Otherwise small moves at
    // the end would repeat a failing request again and again; a wheel turn towards the end counts
    // as a new wish.
    refresher.loadFailed();
    EXPECT_EQ(refresher.footerStatus(), LoadStatus::failed);
    bar->setValue(bar->maximum() - 20);  // moving within the end asks nothing
    bar->setValue(bar->maximum());
    EXPECT_EQ(loads, 1);
    wheel(list->viewport(), -120);
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(refresher.footerStatus(), LoadStatus::loading);
    wheel(list->viewport(), -120);  // one load at a time
    EXPECT_EQ(loads, 2);
}

TEST_F(RefreshTest, HeaderAndFooterTexts) {
    const RefreshHeaderConfig header = refresh::header();
    EXPECT_EQ(header.triggerDistance, 70);
    // With no time to hold the completed state, the header is idle straight after
    // refreshCompleted, as the pull test expects.
    EXPECT_EQ(header.completeDurationMs, 0);
    EXPECT_EQ(header.textFor(RefreshStatus::armed), tr("release_ready"));
    EXPECT_EQ(header.textFor(RefreshStatus::refreshing), tr("refreshing"));
    // The released state shares the text of refreshing, so the header's wording does not change
    // between the two.
    EXPECT_EQ(header.textFor(RefreshStatus::released), tr("refreshing"));
    const RefreshFooterConfig footer = refresh::footer();
    EXPECT_EQ(footer.textFor(LoadStatus::loading), tr("loading"));
    EXPECT_EQ(footer.textFor(LoadStatus::noMore), tr("no_more"));
}

class RowsCardsTest : public FrameworkTest {};

TEST_F(RowsCardsTest, SupportRowTapsCountsDownAndStopsWithTheRow) {
    int taps = 0;
    auto* row = new SupportRowWidget([&] { ++taps; }, true);
    row->resize(380, 80);
    row->show();
    QTest::mouseClick(row->findChild<QWidget*>("supportRowPress"), Qt::LeftButton);
    EXPECT_EQ(taps, 1);
    // The key grows by one with each initLoop, so a restart of the sweeps can be told from sweeps
    // that simply go on.
    const qint64 key = row->shimmerKey();
    row->initLoop();
    EXPECT_EQ(row->shimmerKey(), key + 1);
    EXPECT_TRUE(row->isSweeping());
    // Until the first tick the count-down has no value, which is not the same as zero, and the
    // base colour is transparent. The first tick sets the value to 1 and brings in the blue.
    EXPECT_FALSE(row->countDown().value().has_value());
    EXPECT_EQ(row->baseColor(), QColor(Qt::transparent));
    ASSERT_TRUE(
        testing_support::processEventsUntil([&] { return row->countDown().value() == 1; }, std::chrono::seconds(3)));
    // rgb() leaves the alpha out, so the opacity is checked on its own, with a tolerance because
    // QColor does not store 0.6 exactly.
    EXPECT_EQ(row->baseColor().rgb(), AppColors::blue.s4.rgb());
    EXPECT_NEAR(row->baseColor().alphaF(), 0.6, 0.01);
    row->initLoop();  // the sweeps restart, the count-down goes on
    EXPECT_EQ(row->countDown().value(), 1);
    testing_support::flushEvents();
    saveScreenshot(row, QStringLiteral("rows_support_row_highlight"));
    EXPECT_TRUE(row->isCountingDown());
    delete row;  // no tick may arrive afterwards
    // Waits a little over one tick, long enough for a timer that outlived the row to fire.
    QTest::qWait(SupportRowWidget::kTickMs + SupportRowWidget::kTickMs / 10);
}

TEST_F(RowsCardsTest, CardsAndEmptyStates) {
    // A count alone makes no header; a title does, and then the count is shown even when the card
    // has no rows.
    SectionCardWidget countOnly({new QLabel("a")}, std::nullopt, 4);
    EXPECT_FALSE(countOnly.hasHeader());
    SectionCardWidget titleOnly({}, QString("Pinned"), 3);
    EXPECT_TRUE(titleOnly.hasHeader());
    EXPECT_EQ(titleOnly.findChild<QLabel*>("sectionCardCount")->text(), "3");

    int presses = 0;
    EmptyDataWidget textOnly({.text = "no_data", .buttonText = QString("retry")});
    // The button needs both a text and a callback. With only one of them button() returns null, so
    // callers must check it before use.
    EXPECT_EQ(textOnly.button(), nullptr);
    EmptyDataWidget actionOnly({.text = "no_data", .onButtonPressed = [&] { ++presses; }});
    EXPECT_EQ(actionOnly.button(), nullptr);
    EmptyDataWidget full({.text = "no_data", .buttonText = QString("retry"), .onButtonPressed = [&] { ++presses; }});
    ASSERT_NE(full.button(), nullptr);
    full.show();
    QTest::mouseClick(full.button(), Qt::LeftButton);
    EXPECT_EQ(presses, 1);
    const QLabel* text = textOnly.findChild<QLabel*>("emptyDataText");
    EXPECT_EQ(text->palette().color(QPalette::WindowText), AppColors::grey.s5);
}

TEST_F(RowsCardsTest, RowsAndCardsAreTidy) {
    QWidget page;
    page.setAutoFillBackground(true);
    QPalette pal = page.palette();
    pal.setColor(QPalette::Window, AppColors::surface.s2);
    page.setPalette(pal);
    page.resize(390, 760);
    // The layout is installed on the page, so the widgets added to it become the page's children
    // and are deleted with it at the end of the test.
    auto* column = new QVBoxLayout(&page);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    column->addWidget(new CurrentUserRowWidget({.image = "", .name = "Ana Karenina", .subtitle = "ana@example.org"}));
    auto* support = new SupportRowWidget([] {}, false);
    column->addWidget(support);
    QList<QWidget*> rows;
    for (const char* name : {"Calendar", "Tasks", "Mail"}) {
        auto* row = new QLabel(QString::fromUtf8(name));
        row->setContentsMargins(14, 10, 14, 10);
        rows << row;
    }
    // The page is 390 wide with margins of 16 on both sides, which leaves the card 358, too little
    // for this title beside its count.
    column->addWidget(new SectionCardWidget(rows, QString("Pinned apps with a title long enough to be cut short"), 3));
    // The stretch of 1 is the only one in the column, so the empty state takes the height that the
    // other widgets leave over.
    column->addWidget(new EmptyDataWidget({.text = "No conversations yet",
                                           .textSize = 16,
                                           .buttonText = QString("Refresh"),
                                           .onButtonPressed = [] {}}),
                      1);
    page.show();
    support->initLoop();
    // The page as it looks counting down: the blue base comes with the first tick.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return support->countDown().value() == 1; },
                                                    std::chrono::seconds(3)));
    testing_support::flushEvents();  // the sweeps go on for seconds: the picture shows one under way
    layout_checks::expectTidy(&page);
    saveScreenshot(&page, QStringLiteral("rows_and_cards"));
}
