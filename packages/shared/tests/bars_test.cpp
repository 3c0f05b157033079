/*
 * Checks the bottom navigation, the header that scrolls away, the nav bar and toolbar, and the
 * filter tabs. The rule tests run plain functions over tables of cases; the others build real
 * widgets, send them mouse, key and wheel input and read their state back. Tests with animated
 * changes wait for them to end before going on, because the bottom bar drops taps during a change
 * and geometry is still moving. Several tests also save a screenshot.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include "framework_fixture.h"
#include "screenshot.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/bars/app_bottom_nav_widget.h"
#include "shared/widgets/bars/filter_tab_bar_widget.h"
#include "shared/widgets/bars/scroll_away_header_widget.h"
#include "shared/widgets/bars/simple_nav_bar_widget.h"
#include "testing/gestures.h"
#include "testing/layout_checks.h"

using namespace shared;

namespace {

// Makes a tab whose home icon takes its colour from the active flag. A badge of 0 means no badge,
// and the optional signature lets a test change what a badge stands for without changing its
// count.
AppBottomNavItem navItem(const QString& key, int badge = 0, std::optional<QVariant> signature = {}) {
    return {.iconBuilder = [](bool active, QWidget* parent) -> QWidget* {
                return AppIcons::navHome(
                           {.color = active ? AppColors::secondary.s2 : AppColors::grey.s4, .width = units::h(24)})
                    .widget(parent);
            },
            .labelKey = key,
            .badge = badge,
            .badgeSignature = std::move(signature)};
}

}  // namespace

TEST(BottomNavRules, BadgeTextCapsAt99) {
    // Covers both sides of each limit: 0 and below give no text, 1 is the first number shown, 99
    // the last, and 100 the first to become 99+.
    const std::pair<int, const char*> cases[] = {{0, ""}, {-1, ""}, {1, "1"}, {99, "99"}, {100, "99+"}, {250, "99+"}};
    for (auto [count, text] : cases) EXPECT_EQ(bottom_nav::badgeText(count), QString::fromUtf8(text)) << count;
}

TEST(BottomNavRules, BadgeBounceScaleRisesToOnePointThreeAndSettles) {
    EXPECT_DOUBLE_EQ(bottom_nav::badgeScale(0), 1.0);
    // The peak lies at 0.35 of the way, not in the middle. The tolerance allows for rounding in
    // the curve.
    EXPECT_NEAR(bottom_nav::badgeScale(0.35), 1.3, 1e-9);
    EXPECT_NEAR(bottom_nav::badgeScale(1.0), 1.0, 1e-9);
    // A point on the way up, which a curve that only jumps at its peak would fail.
    EXPECT_GT(bottom_nav::badgeScale(0.2), 1.0);
}

TEST(BottomNavRules, WhenBadgesBounce) {
    using Items = QList<AppBottomNavItem>;
    struct Case {
        const char* name;
        Items before, after;
        bool bounce;
    };
    // A badge bounces when its count rises or its signature changes on a tab that was there
    // before. Going from 0 to 1 counts as a rise, while a tab that is new in `after` does not,
    // even with 5 on its badge.
    const Case cases[] = {
        {"count rises", {navItem("a", 3)}, {navItem("a", 4)}, true},
        {"same count, new signature", {navItem("a", 3, QVariant(1))}, {navItem("a", 3, QVariant(2))}, true},
        {"same count and signature", {navItem("a", 3, QVariant(1))}, {navItem("a", 3, QVariant(1))}, false},
        {"count drops to zero", {navItem("a", 4)}, {navItem("a", 0)}, false},
        {"first badge appears", {navItem("a"), navItem("b")}, {navItem("a"), navItem("b", 1)}, true},
        {"new tab with a badge beside unchanged ones", {navItem("a", 2)}, {navItem("a", 2), navItem("b", 5)}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(bottom_nav::shouldBounce(c.before, c.after), c.bounce) << c.name;
}

class BottomNavTest : public FrameworkTest {};

// Follows one bar through a tap, a tap that comes too early and the arrow keys, with `changes`
// recording each index the bar reports.
TEST_F(BottomNavTest, TabsSwitchWithMouseAndKeyboardAndIgnoreTapsWhileAnimating) {
    QList<int> changes;
    AppBottomNavWidget bar(
        {.items = {navItem("conversations", 3), navItem("office"), navItem("tasks", 120), navItem("calendar")},
         .selectedIndex = 0,
         .onTabChange = [&](int i) { changes << i; }});
    bar.resize(600, 120);
    bar.show();
    ASSERT_EQ(bar.tabs().size(), 4);
    // Four tabs get the wide side padding of 18; with five the bar goes down to 12, as a later
    // test expects.
    EXPECT_DOUBLE_EQ(bar.tabs()[0]->sidePadding(), 18);
    EXPECT_EQ(bar.tabs()[0]->badgeText(), "3");
    EXPECT_EQ(bar.tabs()[2]->badgeText(), "99+");
    EXPECT_EQ(bar.tabs()[1]->badgeText(), "");

    QTest::mouseClick(bar.tabs()[2], Qt::LeftButton);
    EXPECT_EQ(changes, QList<int>{2});
    EXPECT_EQ(bar.activeIndex(), 2);
    QTest::mouseClick(bar.tabs()[1], Qt::LeftButton);  // within the 500 ms change
    // The early tap is dropped and not kept for later: the list goes on with 3 below and no 1
    // turns up in it.
    EXPECT_EQ(changes, QList<int>{2});

    // Without this wait the key press would fall into the running change and be ignored like the
    // tap.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !bar.isChangingTab(); }));
    // The arrow keys are handled by the bar and not by a single tab, so the bar needs the focus.
    bar.setFocus();
    QTest::keyClick(&bar, Qt::Key_Right);
    EXPECT_EQ(changes, (QList<int>{2, 3}));
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !bar.isChangingTab(); }));
    QTest::keyClick(&bar, Qt::Key_Right);  // already the last tab
    QTest::keyClick(&bar, Qt::Key_Left);
    // Right on the last tab reports nothing and starts no change, which is why the Left sent
    // directly after it is accepted and adds the 2.
    EXPECT_EQ(changes, (QList<int>{2, 3, 2}));
    EXPECT_TRUE(bar.tabs()[2]->isActive());
    EXPECT_FALSE(bar.tabs()[3]->isActive());
    framework_test::settle();
    saveScreenshot(&bar, QStringLiteral("bars_bottom_nav"));
}

// The pill keeps its width whichever tab is active, however long its label:
// a tap moves no tab but the ones between the old and the new active tab,
// and the tapped tab is still under the pointer when it has grown.
TEST_F(BottomNavTest, ATabChangeMovesNoTabOutsideTheTwoThatChange) {
    AppBottomNavWidget bar({.items = {navItem("Chat"), navItem("Tasks of the whole team"), navItem("Office"),
                                      navItem("Day"), navItem("Home")},
                            .selectedIndex = 0});
    bar.resize(420, 120);
    bar.show();
    // Positions are compared below, so the window must be on screen and laid out first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    framework_test::settle();
    // Gives each tab's place in the bar's coordinates, so that lists taken before and after a
    // change can be compared.
    const auto boxes = [&] {
        QList<QRect> out;
        for (BottomNavTab* tab : bar.tabs()) out << QRect(tab->mapTo(&bar, QPoint(0, 0)), tab->size());
        return out;
    };
    const QWidget* pill = bar.tabs()[0]->parentWidget();
    const QRect pillBefore(pill->mapTo(&bar, QPoint(0, 0)), pill->size());
    // Starting from tab 0, the steps are 0 to 1, 1 to 3, 3 to 2, 2 to 4 and 4 to 0: both
    // directions, to a neighbour and across other tabs.
    for (const int to : {1, 3, 2, 4, 0}) {
        const int from = bar.activeIndex();
        SCOPED_TRACE(std::to_string(from) + " to " + std::to_string(to));
        const QList<QRect> before = boxes();
        const QPoint pointer = before[to].center();
        // Finds the innermost widget under the point, so the click lands where a real pointer
        // would put it, be that on an icon, a label or the tab itself.
        QWidget* under = bar.childAt(pointer);
        ASSERT_NE(under, nullptr);
        QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(&bar, pointer));
        // The index changes at once with the click, while the widths follow during the animation.
        ASSERT_EQ(bar.activeIndex(), to);
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return !bar.isChangingTab(); }));
        framework_test::settle();
        const QList<QRect> after = boxes();
        EXPECT_TRUE(after[to].contains(pointer)) << "the tapped tab left the pointer";
        for (int i = 0; i < after.size(); ++i) {
            // Skips the tabs from the old to the new one, which may move: for 1 to 3 only tabs 0
            // and 4 are compared.
            if (i >= std::min(from, to) && i <= std::max(from, to)) continue;
            EXPECT_EQ(after[i], before[i]) << "tab " << i << " moved";
        }
        // The pill around the tabs must keep both place and size, or the tabs outside the change
        // would shift with it.
        EXPECT_EQ(QRect(pill->mapTo(&bar, QPoint(0, 0)), pill->size()), pillBefore);
    }
    saveScreenshot(&bar, QStringLiteral("bars_bottom_nav_long_label"));
}

TEST_F(BottomNavTest, FiveTabsUseNarrowPaddingAndTheSelectedIndexIsClamped) {
    // Index 9 lies beyond the five tabs, so the last one, 4, becomes active.
    AppBottomNavWidget bar(
        {.items = {navItem("a"), navItem("b"), navItem("c"), navItem("d"), navItem("e")}, .selectedIndex = 9});
    EXPECT_DOUBLE_EQ(bar.tabs()[0]->sidePadding(), 12);
    EXPECT_EQ(bar.activeIndex(), 4);
}

TEST_F(BottomNavTest, BadgesPulseAndABadgeChangeBouncesAtOnce) {
    AppBottomNavWidget bar({.items = {navItem("a", 1), navItem("b")}});
    // Tab a comes with a badge, so the bounce starts on construction, without the bar being shown.
    EXPECT_TRUE(bar.isBouncing());
    // After the bounce the bar rests until its next pulse; the wait allows two seconds for getting
    // there.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return bar.isPulseWaiting(); }, std::chrono::seconds(2)));
    EXPECT_FALSE(bar.isBouncing());
    // Going from 1 to 2 during the rest breaks it off and bounces at once, instead of waiting for
    // the next pulse.
    bar.setArgs({.items = {navItem("a", 2), navItem("b")}});
    EXPECT_TRUE(bar.isBouncing());
    EXPECT_FALSE(bar.isPulseWaiting());
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return bar.isPulseWaiting(); }, std::chrono::seconds(2)));
    // With the last badge gone there is nothing left to bounce.
    bar.setArgs({.items = {navItem("a", 0), navItem("b")}});
    EXPECT_FALSE(bar.isBouncing());

    // A bar that starts without badges neither bounces nor waits for a pulse.
    AppBottomNavWidget quiet({.items = {navItem("a"), navItem("b")}});
    EXPECT_FALSE(quiet.isBouncing());
    EXPECT_FALSE(quiet.isPulseWaiting());
}

// Takes the search through opening, typing, closing and opening again while the keyboard's height
// changes, since both decide together whether the bar is seen.
TEST_F(BottomNavTest, SearchOpensClearsAndClosesAndKeyboardHidesTheTabs) {
    QList<bool> toggles;
    QStringList searches;
    AppBottomNavWidget bar({.items = {navItem("a"), navItem("b")},
                            .hideOnKeyboard = true,
                            .onSearchChanged = [&](const QString& t) { searches << t; },
                            .onSearchToggled = [&](bool on) { toggles << on; },
                            .searchHintKey = QStringLiteral("search")});
    bar.resize(500, 120);
    bar.show();
    ASSERT_NE(bar.searchButton(), nullptr);
    QTest::mouseClick(bar.searchButton(), Qt::LeftButton);
    EXPECT_TRUE(bar.searchMode());
    EXPECT_EQ(toggles, QList<bool>{true});
    ASSERT_NE(bar.searchField(), nullptr);
    QTest::keyClicks(bar.searchField(), QStringLiteral("ann"));
    // Reports come with a delay, so the test has to wait for the first one; it then holds the text
    // of all three keys.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !searches.isEmpty(); }));
    EXPECT_EQ(searches, QStringList{QStringLiteral("ann")});  // debounced into one report

    bar.setKeyboardHeight(300);  // search open: the bar stays
    EXPECT_TRUE(bar.searchField()->isVisible());
    framework_test::settle();
    saveScreenshot(&bar, QStringLiteral("bars_bottom_nav_search"));
    // Closing the search with the keyboard still up brings hideOnKeyboard into force, and the bar
    // gives up its space.
    bar.toggleSearch();
    EXPECT_EQ(toggles, (QList<bool>{true, false}));
    EXPECT_EQ(bar.sizeHint(), QSize(0, 0));  // keyboard up, tabs hidden
    // A height of 0 means the keyboard is gone, and the bar asks for space again.
    bar.setKeyboardHeight(0);
    EXPECT_GT(bar.sizeHint().height(), 0);
    bar.toggleSearch();
    EXPECT_TRUE(bar.searchField()->text().isEmpty());  // earlier text is gone

    // Without the search settings there is no button, yet toggleSearch() still switches the mode
    // when code calls it.
    AppBottomNavWidget plain({.items = {navItem("a")}});
    EXPECT_EQ(plain.searchButton(), nullptr);
    plain.toggleSearch();
    EXPECT_TRUE(plain.searchMode());
}

TEST(ScrollAwayRules, ThresholdEndsAndAxis) {
    struct Case {
        const char* name;
        ScrollUpdate update;
        // True shows the header, false hides it, and an empty value leaves it as it is.
        std::optional<bool> result;
    };
    // The limit is 3 px in either direction, so 2.9 decides nothing. At the end of the content
    // even a delta of 40 is ignored, at position 0 a downward 1 still shows the header, and a
    // sideways scroll of 50 shows it instead of hiding it.
    const Case cases[] = {
        {"small step", {.pixels = 100, .maxExtent = 1000, .delta = 2.9}, std::nullopt},
        {"3 down hides", {.pixels = 100, .maxExtent = 1000, .delta = 3}, false},
        {"3 up shows", {.pixels = 100, .maxExtent = 1000, .delta = -3}, true},
        {"no delta", {.pixels = 100, .maxExtent = 1000}, std::nullopt},
        {"overscroll at the end", {.pixels = 1000, .maxExtent = 1000, .delta = 40}, std::nullopt},
        {"back at the top", {.pixels = 0, .maxExtent = 1000, .delta = 1}, true},
        {"horizontal", {.axis = Qt::Horizontal, .pixels = 300, .maxExtent = 1000, .delta = 50}, true},
    };
    for (const auto& c : cases) EXPECT_EQ(scrollAwayDecision(c.update), c.result) << c.name;
}

TEST(ScrollAwayHeaderTest, HeaderSlidesAwayOnScrollDownAndBackOnScrollUp) {
    auto* header = new QLabel(QStringLiteral("Header"));
    header->setFixedHeight(50);
    auto* body = new QWidget();
    auto* list = new QListWidget(body);
    // Enough rows to make the list much longer than the 400 px window, so that it can scroll.
    for (int i = 0; i < 300; ++i) list->addItem(QStringLiteral("Row %1").arg(i));
    // Makes the bar's values pixels and not row numbers, so that the steps below can be measured
    // against the 3 px limit.
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    auto* carousel = new QListWidget(body);
    carousel->setFlow(QListView::LeftToRight);
    for (int i = 0; i < 100; ++i) carousel->addItem(QStringLiteral("Card %1").arg(i));
    auto* layout = new QVBoxLayout(body);
    layout->addWidget(carousel);
    layout->addWidget(list);
    ScrollAwayHeaderWidget widget(header, body);
    widget.resize(300, 400);
    widget.show();
    QScrollBar* bar = list->verticalScrollBar();
    // The steps go up to 90; a shorter range would cut them off and change their size.
    ASSERT_GT(bar->maximum(), 100);
    bar->setValue(40);
    EXPECT_FALSE(widget.isHeaderVisible());
    bar->setValue(38);  // 2 back: too small
    EXPECT_FALSE(widget.isHeaderVisible());
    // From 38 to 35 is 3 back, just enough to show the header.
    bar->setValue(35);
    EXPECT_TRUE(widget.isHeaderVisible());
    bar->setValue(60);
    EXPECT_FALSE(widget.isHeaderVisible());
    // The list was last scrolled down, so it is the carousel's sideways movement that brings the
    // header back.
    carousel->horizontalScrollBar()->setValue(30);
    EXPECT_TRUE(widget.isHeaderVisible());
    bar->setValue(90);
    EXPECT_FALSE(widget.isHeaderVisible());
    // isHeaderVisible() switches at once while the height shrinks over time. Waiting for 0 makes
    // the last step start from a header that is fully away.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return widget.heightFactor() == 0; }));
    bar->setValue(0);
    EXPECT_TRUE(widget.isHeaderVisible());
}

class TopBarsTest : public FrameworkTest {};

TEST_F(TopBarsTest, NavBarInsetsEndsColoursAndLine) {
    SimpleNavBarWidget bare({.showBack = false, .titleKey = QStringLiteral("Settings")});
    // With nothing at either end the title starts at 16; a right button alone moves the inset to
    // 70, as checked below.
    EXPECT_DOUBLE_EQ(bare.titleInset(), units::h(16));
    EXPECT_EQ(bare.titleColor(), QColor(0xFF000000));
    EXPECT_EQ(bare.backgroundColor(), AppColors::border.s3);
    EXPECT_EQ(bare.backButton(), nullptr);

    auto* right = new QLabel(QStringLiteral("R"));
    SimpleNavBarWidget withRight({.showBack = false, .titleKey = QStringLiteral("Settings"), .rightButton = right});
    EXPECT_DOUBLE_EQ(withRight.titleInset(), units::h(70));

    auto* custom = new QLabel(QStringLiteral("custom back"));
    // A QPointer turns null when its object is deleted, which is how the test sees that the bar
    // threw a widget away.
    QPointer<QLabel> customGuard(custom);
    auto* rightWidget = new QLabel(QStringLiteral("wins"));
    auto* rightButton = new QLabel(QStringLiteral("loses"));
    QPointer<QLabel> loser(rightButton);
    // Both ends get two candidates: showBack is set against backWidget and rightWidget against
    // rightButton. The first of each pair wins, and the loser is deleted.
    SimpleNavBarWidget both({.backgroundColorNavBar = QColor(Qt::white),
                             .rightWidget = rightWidget,
                             .backWidget = custom,
                             .showBack = true,
                             .titleKey = QStringLiteral("Title"),
                             .showBottomLine = true,
                             .rightButton = rightButton});
    // Lets deferred deletions run before the guards are read.
    testing_support::flushEvents();
    EXPECT_NE(both.backButton(), nullptr);
    EXPECT_TRUE(customGuard.isNull());  // only the standard back button
    EXPECT_EQ(both.shownRight(), rightWidget);
    EXPECT_TRUE(loser.isNull());
    EXPECT_EQ(both.titleColor(), AppColors::foreground.s1);
    EXPECT_EQ(both.height(), int(defaultNavBarHeight()));  // the line lies inside
}

TEST_F(TopBarsTest, LongTitlesShrinkButNotBelowTwelve) {
    QFont font = TextStyles::medium.style(Qt::black, 16).font();
    // A short title gets 20 although the font was made with 16, so the font's own size is not the
    // limit.
    EXPECT_EQ(fitTitleFontSize(QStringLiteral("Short"), font, 40, 300), 20);
    const QString longTitle = QStringLiteral("A very long title that needs several lines to fit in a narrow bar");
    const int size = fitTitleFontSize(longTitle, font, 20, 180);
    EXPECT_LT(size, 20);
    EXPECT_GE(size, 12);
    // Eight copies of the title in less space would need letters smaller than 12, so here the
    // lower limit decides.
    EXPECT_EQ(fitTitleFontSize(longTitle.repeated(8), font, 20, 100), 12);
}

TEST_F(TopBarsTest, BackButtonGoesBackAndToolbarCloseOrMore) {
    Navigator* navigator = openWindow(600, 400);
    auto* pageA = new QWidget();
    auto* bar = new SimpleNavBarWidget({.titleKey = QStringLiteral("Page")}, pageA);
    bar->resize(600, int(defaultNavBarHeight()));
    auto task = navigator->push(AppRouter::pageRoute(pageA, {}));
    testing_support::flushEvents();
    // The depth counts the pushed page: 1 while it is open and 0 once the back button has closed
    // it.
    ASSERT_EQ(navigator->depth(), 1);
    QTest::mouseClick(bar->backButton(), Qt::LeftButton);
    // The result of the wait is not used, as the next line checks the depth itself.
    testing_support::processEventsUntil([&] { return navigator->depth() == 0; });
    EXPECT_EQ(navigator->depth(), 0);

    auto* pageB = new QWidget();
    // Both toolbar buttons close or act through closeButton(): here it pops the page, as the depth
    // shows.
    auto* closing = new ToolbarWidget({.showCloseButton = true, .titleKey = QStringLiteral("Sheet")}, pageB);
    closing->resize(600, 60);
    auto task2 = navigator->push(AppRouter::pageRoute(pageB, {}));
    testing_support::flushEvents();
    QTest::mouseClick(closing->closeButton(), Qt::LeftButton);
    testing_support::processEventsUntil([&] { return navigator->depth() == 0; });
    EXPECT_EQ(navigator->depth(), 0);

    int more = 0;
    auto* pageC = new QWidget();
    // With onMore set the same button calls that callback and does not close: the count goes to 1
    // and the page stays open at depth 1.
    auto* moreBar = new ToolbarWidget({.showCloseButton = true, .onMore = [&] { ++more; }}, pageC);
    auto task3 = navigator->push(AppRouter::pageRoute(pageC, {}));
    testing_support::flushEvents();
    QTest::mouseClick(moreBar->closeButton(), Qt::LeftButton);
    testing_support::flushEvents();
    EXPECT_EQ(more, 1);
    EXPECT_EQ(navigator->depth(), 1);
    EXPECT_EQ(moreBar->closeButton()->objectName(), QStringLiteral("toolbarMore"));

    // A widget on the right alone does not spread the toolbar's parts; adding a back button on the
    // other side does.
    ToolbarWidget onlyRight({.rightWidget = new QLabel(QStringLiteral("x"))});
    EXPECT_FALSE(onlyRight.spreadsToEnds());
    ToolbarWidget back({.showBackButton = true, .rightWidget = new QLabel(QStringLiteral("x"))});
    EXPECT_TRUE(back.spreadsToEnds());
}

TEST(FilterTabsTest, TabsSwitchWithMouseAndKeyboardAndUnderlineTheSelectedLabel) {
    FilterTabController controller(3);
    // Records each index the controller announces, so that a repeated or missing signal shows up
    // as well as a wrong final state.
    QList<int> seen;
    QObject::connect(&controller, &FilterTabController::indexChanged, &controller, [&](int i) { seen << i; });
    // The three tabs cover the three kinds of count: a number, an explicit 0 and none at all.
    auto* all = new FilterTabWidget(QStringLiteral("All"), true, 12);
    auto* unread = new FilterTabWidget(QStringLiteral("Unread"), false, 0);
    auto* groups = new FilterTabWidget(QStringLiteral("Groups"), false);
    FilterTabBarWidget bar(&controller, {all, unread, groups});
    bar.resize(400, bar.height());
    bar.show();
    testing_support::flushEvents();
    EXPECT_EQ(unread->chipText(), "0");  // an explicit 0 still shows
    EXPECT_EQ(groups->chipText(), "");

    // Clicks the cell around the tab and not its label, as the whole cell should react.
    QTest::mouseClick(bar.tabs()[1]->parentWidget(), Qt::LeftButton);
    EXPECT_EQ(controller.index(), 1);
    EXPECT_TRUE(unread->isSelected());
    EXPECT_FALSE(all->isSelected());
    const QRectF line = bar.indicatorRect();
    // The line is as wide as the label alone, without the chip beside it; 1 px is allowed for
    // rounding.
    EXPECT_NEAR(line.width(), unread->labelWidth(), 1.0);
    EXPECT_NEAR(line.left(), unread->mapTo(&bar, QPoint(0, 0)).x(), 1.0);
    EXPECT_EQ(line.height(), 3);

    bar.setFocus();
    QTest::keyClick(&bar, Qt::Key_Right);
    EXPECT_EQ(controller.index(), 2);
    QTest::keyClick(&bar, Qt::Key_Right);  // stays on the last
    QTest::keyClick(&bar, Qt::Key_Left);
    // The click gives 1, Right gives 2 and Left gives 1 again. The Right on the last tab adds
    // nothing.
    EXPECT_EQ(seen, (QList<int>{1, 2, 1}));
    saveScreenshot(&bar, QStringLiteral("bars_filter_tabs"));
}

// The conversation list's tabs in the narrow pane and at phone width: each
// keeps its whole label and badge, and the row scrolls to the one chosen
// and under the wheel.
TEST(FilterTabsTest, ANarrowBarScrollsInsteadOfCuttingItsTabs) {
    for (const int width : {380, 320}) {
        SCOPED_TRACE(width);
        FilterTabController controller(6);
        QList<FilterTabWidget*> tabs;
        // The first tab is the selected one, and the counts change between 3 and 12, so that chips
        // of one and two digits are both measured.
        for (const char* label : {"All", "Chats", "Channels", "Groups", "AI agents", "Meetings"})
            tabs << new FilterTabWidget(QString::fromLatin1(label), tabs.isEmpty(), tabs.size() % 2 ? 12 : 3);
        FilterTabBarWidget bar(&controller, QList<QWidget*>(tabs.begin(), tabs.end()));
        bar.resize(width, bar.height());
        bar.show();
        testing_support::flushEvents();
        for (FilterTabWidget* tab : tabs) {
            EXPECT_GE(tab->width(), tab->sizeHint().width()) << tab->accessibleName().toStdString() << " is cut";
            // The cell must be wide enough too, or it would cut a tab that has its full size.
            EXPECT_GE(tab->parentWidget()->width(), tab->width());
        }
        QWidget* last = tabs.last()->parentWidget();
        EXPECT_GT(last->mapTo(&bar, QPoint(last->width(), 0)).x(), width);  // beyond the edge, not squeezed in

        // The wheel turned over the row brings the last tab in.
        QWidget* first = tabs.first()->parentWidget();
        const QPoint before = first->mapTo(&bar, QPoint(0, 0));
        // An angle of 120 is one notch of a common mouse wheel, and the minus sign moves towards
        // the end of the row. Twelve notches must be enough to reach it.
        for (int turn = 0; turn < 12; ++turn) testing_support::turnWheel(first, -120);
        EXPECT_LT(first->mapTo(&bar, QPoint(0, 0)).x(), before.x());
        // Allows one pixel for rounding at the right edge.
        EXPECT_LE(last->mapTo(&bar, QPoint(last->width(), 0)).x(), width + 1);

        // Going back by keys brings the first tab back in view.
        bar.setFocus();
        // Starts from the last tab, so that five Left keys lead exactly to index 0.
        controller.animateTo(5);
        for (int i = 0; i < 5; ++i) QTest::keyClick(&bar, Qt::Key_Left);
        testing_support::flushEvents();
        EXPECT_EQ(controller.index(), 0);
        // A negative x would mean that the start of the first tab is still cut off.
        EXPECT_GE(first->mapTo(&bar, QPoint(0, 0)).x(), 0);
        if (width == 380) saveScreenshot(&bar, QStringLiteral("bars_filter_tabs_narrow"));
    }
}

// Whether column `x` of the picture, above the hairline, holds only `color`.
bool columnIs(const QImage& picture, int x, QColor color) {
    // rgb() leaves out the alpha value, so only the colours themselves are compared.
    for (int y = 0; y < picture.height() - 1; ++y)
        if (picture.pixelColor(x, y).rgb() != color.rgb()) return false;
    return true;
}

// A tab that the bar's edge cuts ("Channels (" with half its badge) fades
// into the background instead, on the side where more tabs lie: the right
// until the row is scrolled to its end, then the left.
TEST(FilterTabsTest, ATabCutByTheEdgeFadesIntoTheBackground) {
    // This constructor ignores alpha and makes the colour opaque, so it can be compared directly
    // with grabbed pixels.
    const QColor background(0xF5F7F9);
    QWidget page;
    // The page paints itself in the colour that the bar fades to, so a fully faded column equals
    // the background.
    page.setAutoFillBackground(true);
    QPalette palette = page.palette();
    palette.setColor(QPalette::Window, background);
    page.setPalette(palette);
    FilterTabController controller(4);
    QList<FilterTabWidget*> tabs;
    for (const char* label : {"All", "Chats", "Channels", "Groups"})
        tabs << new FilterTabWidget(QString::fromLatin1(label), tabs.isEmpty(), 12);
    auto* bar = new FilterTabBarWidget(&controller, QList<QWidget*>(tabs.begin(), tabs.end()), &page);
    bar->setEdgeColor(background);
    // Wide enough at first to lay out the row and measure where the chip lies, before the bar is
    // cut down to that point.
    page.resize(600, bar->height());
    bar->resize(600, bar->height());
    page.show();
    testing_support::flushEvents();
    // The edge crosses the badge of "Channels".
    const FilterTabWidget* channels = tabs[2];
    // Eight pixels past the end of the label lies inside the chip, so the new edge runs through
    // it.
    const int edge = channels->mapTo(bar, QPoint(int(channels->labelWidth()) + 8, 0)).x();
    page.resize(edge, bar->height());
    bar->resize(edge, bar->height());
    testing_support::flushEvents();
    QImage picture = bar->grab().toImage();
    // The last column inside the bar is edge - 1; the second check, two columns further in, shows
    // that the fade is more than one pixel wide.
    EXPECT_TRUE(columnIs(picture, edge - 1, background)) << "the cut badge shows at the right edge";
    EXPECT_TRUE(columnIs(picture, edge - 3, background));
    // The opposite check: without it a picture that is blank all over would pass.
    EXPECT_FALSE(columnIs(picture, tabs[0]->mapTo(bar, QPoint(2, 0)).x(), background));  // "All" shows

    // At the row's end the last tab shows whole, and the start fades.
    bar->setFocus();
    // Three steps lead from index 0 to 3, the last tab, and the row scrolls along with the
    // selection.
    for (int i = 0; i < 3; ++i) QTest::keyClick(bar, Qt::Key_Right);
    testing_support::flushEvents();
    picture = bar->grab().toImage();
    const QWidget* last = tabs.last();
    EXPECT_LE(last->mapTo(bar, QPoint(last->width(), 0)).x(), edge);
    EXPECT_FALSE(columnIs(picture, last->mapTo(bar, QPoint(2, 0)).x(), background));
    // More tabs now lie to the left, so the first columns must be plain background.
    EXPECT_TRUE(columnIs(picture, 0, background));
    EXPECT_TRUE(columnIs(picture, 2, background));
    saveScreenshot(&page, QStringLiteral("bars_filter_tabs_faded_end"));
}

TEST_F(TopBarsTest, TopBarsAreTidy) {
    QWidget page;
    page.resize(420, 360);
    // The layout makes the bars children of the page, which deletes them when the test ends.
    auto* column = new QVBoxLayout(&page);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new SimpleNavBarWidget(
        {.titleKey = QStringLiteral("Account information"),
         .showBottomLine = true,
         .rightButton = new AppNavBarCircleButton(AppIcons::headerMore({.width = units::h(20)}), [] {})}));
    column->addWidget(
        new ToolbarWidget({.showCloseButton = true, .showBackButton = true, .titleKey = QStringLiteral("Filters")}));
    column->addWidget(new HeaderTextWidget({.titleKey = QStringLiteral("Welcome back"),
                                            .subtitleKey = QStringLiteral("Sign in to continue"),
                                            .fontSize = 28}));
    page.show();
    testing_support::flushEvents();
    // Runs after the page is shown and its events are handled, so that the check sees final sizes.
    layout_checks::expectTidy(&page);
    saveScreenshot(&page, QStringLiteral("bars_top_bars"));
}
