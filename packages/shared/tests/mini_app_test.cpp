/*
 * Builds the mini app scaffold widgets and checks their spacing rules, their looks and how they
 * answer clicks, keys and drags. The layout rules are tested as plain functions with worked
 * numbers; the other tests show a widget, let the event loop run and read back its geometry or
 * text. Callbacks write into local lists and counters, which is how a choice is observed, and the
 * test then plays the owner by passing the new state back through calls such as setCurrent or
 * setArgs. Animated values are awaited, since right after a change they may still hold the old
 * state. Expected lengths go through units, so they follow the screen scale.
 */
#include <gtest/gtest.h>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cstdlib>

#include "framework_fixture.h"
#include "screenshot.h"
#include "shared/icons/app_icons.h"
#include "shared/theme/screen_scale.h"
#include "shared/widgets/scaffolds/mini_app_controls.h"
#include "shared/widgets/scaffolds/mini_app_nav_bar_widget.h"
#include "shared/widgets/scaffolds/mini_app_scaffolds.h"
#include "testing/animations.h"
#include "widgets/widget_parts.h"

using namespace shared;

namespace {
// The fixed height keeps layout sums predictable. The label has no parent, so whoever receives it
// has to take it over or delete it.
QLabel* section(const QString& text, int height = 40) {
    auto* l = new QLabel(text);
    l->setFixedHeight(height);
    return l;
}
using Span = std::pair<qreal, qreal>;
using Look = std::pair<qreal, QColor>;
// Runs the event loop until the condition holds; the result is false if it never does, so callers
// must check it.
bool waitFor(const std::function<bool()>& done) { return testing_support::processEventsUntil(done); }
}  // namespace

TEST(MiniAppLayoutRules, GapsPaddingAndColumns) {
    QWidget owner;
    auto* a = section("a");
    auto* bleed = new MiniAppFullBleed(section("b"));
    auto* c = section("c");
    // Each number is the gap above that section: none above the first, a fixed 12 above a
    // full-bleed section whatever the spacing, and the spacing of 16 above an ordinary one. Both
    // are scaled by units::h.
    const QList<qreal> gaps = mini_app::sectionGaps({a, bleed, c}, 16);
    EXPECT_EQ(gaps, (QList<qreal>{0, units::h(12), units::h(16)}));
    // Being first wins over being full-bleed: the gap is 0, not 12.
    EXPECT_EQ(mini_app::sectionGaps({bleed}, 16), QList<qreal>{0});
    // Nothing took these sections as children, so they are deleted by hand.
    delete a, delete bleed, delete c;

    // The top padding is half the section spacing, 16 giving 8 and 14 giving 7, scaled and then
    // rounded to whole pixels.
    EXPECT_EQ(mini_app::bodyPadding(false, 16).top(), int(std::round(units::h(8))));
    EXPECT_EQ(mini_app::bodyPadding(false, 14).top(), int(std::round(units::h(7))));
    // The third argument is added to the bottom after scaling, so the 10 stays 10 pixels. The flag
    // raises the scaled part from 24 to 100, the same bottom margin a page inside a tab host gets
    // further down.
    EXPECT_EQ(mini_app::bodyPadding(false, 16, 10).bottom(), int(std::round(units::h(24) + 10)));
    EXPECT_EQ(mini_app::bodyPadding(true, 16, 10).bottom(), int(std::round(units::h(100) + 10)));

    const auto pad = [](int i, int n) {
        const QMarginsF m = mini_app::boardColumnPadding(i, n);
        return std::pair{m.left(), m.right()};
    };
    // Only the outer edges of the board get 16. Inner edges get 5 each, so two neighbouring
    // columns stand 10 apart before scaling.
    EXPECT_EQ(pad(0, 3), std::pair(units::h(16), units::h(5)));
    EXPECT_EQ(pad(1, 3), std::pair(units::h(5), units::h(5)));
    EXPECT_EQ(pad(2, 3), std::pair(units::h(5), units::h(16)));
    // A single column is both first and last, so it gets the outer padding on both sides.
    EXPECT_EQ(pad(0, 1), std::pair(units::h(16), units::h(16)));
}

TEST(MiniAppLayoutRules, DashesAlongTheOutline) {
    // A dash is 5 long and followed by a gap of 4, so dashes start at 0, 9, 18 and so on up to 99.
    // That makes 12, and the last, which would run to 104, is cut at 100.
    const auto dashes = mini_app::dashSegments(100);
    ASSERT_EQ(dashes.size(), 12);
    EXPECT_EQ(dashes.first(), Span(0, 5));
    EXPECT_EQ(dashes[1], Span(9, 14));
    EXPECT_EQ(dashes[10], Span(90, 95));
    EXPECT_EQ(dashes.last(), Span(99, 100));
    // A zero length gives no dash at all, not one of zero length.
    EXPECT_TRUE(mini_app::dashSegments(0).isEmpty());
}

TEST(MiniAppLayoutRules, BoardStripShowsProgressUpToTheCurrentColumn) {
    QList<int> picked;
    const QList<QColor> colors{Qt::red, Qt::green, Qt::blue, Qt::cyan, Qt::magenta};
    MiniAppBoardStrip strip({.titles = {"To do", "Doing", "Review", "Done", "Archived"},
                             .colors = colors,
                             .current = 1,
                             .onSelect = [&](int i) { picked << i; }});
    strip.resize(400, 40);
    strip.show();
    // A look is a segment's height and colour. Segments up to the current one keep their own
    // colour and later ones turn inactive; only the current one is 6 high, the others 4.
    EXPECT_EQ(strip.segmentLook(0), Look(4, colors[0]));
    EXPECT_EQ(strip.segmentLook(1), Look(6, colors[1]));
    for (int i = 2; i < 5; ++i) EXPECT_EQ(strip.segmentLook(i), Look(4, MiniAppColors::inactive));
    // The index counts from 0 and the text from 1, so index 1 of five reads 2/5.
    EXPECT_EQ(strip.positionText(), "2/5");
    EXPECT_EQ(strip.findChild<QLabel*>("stripTitle")->text(), "Doing");
    QTest::mouseClick(strip.segments()[3], Qt::LeftButton, {}, QPoint(1, 1));  // the padding counts
    EXPECT_EQ(picked, QList<int>{3});

    // The owner moves the strip with setCurrent after onSelect has reported the click.
    strip.setCurrent(3);
    EXPECT_EQ(strip.positionText(), "4/5");
    EXPECT_EQ(strip.findChild<QLabel*>("stripTitle")->text(), "Done");
    // segmentLook gives the look a segment is heading for and changes at once, while shownLook
    // gives the one drawn at this moment and gets there by animation.
    EXPECT_EQ(strip.segmentLook(3), Look(6, colors[3]));
    // Stops at the first height above 4. A segment that jumped would already be at 6 here and fail
    // the next check.
    ASSERT_TRUE(waitFor([&] { return strip.shownLook(3).first > 4; }));
    EXPECT_LT(strip.shownLook(3).first, 6) << "the segment grows, it does not jump";
    EXPECT_TRUE(waitFor([&] { return strip.shownLook(3) == Look(6, colors[3]); }));
    // The former current segment has shrunk back by the time the new one is fully grown.
    EXPECT_EQ(strip.shownLook(1).first, 4);
}

class MiniAppTest : public FrameworkTest {};

TEST_F(MiniAppTest, ScrollPageHandsItsHeaderToAnEnclosingTabHost) {
    // With no tab host around it, the page keeps the header itself, in the band pinned above the
    // scrolling body.
    MiniAppScrollPage alone({new MiniAppPageHeader({.title = "Deals"}), section("body")}, 16);
    alone.resize(360, 500);
    alone.show();
    testing_support::flushEvents();
    ASSERT_NE(alone.pinnedBand(), nullptr);
    EXPECT_NE(alone.pinnedBand()->findChild<MiniAppPageHeader*>(), nullptr);

    // The host is given a pointer to the holder, so the holder is declared first and outlives it.
    MiniAppHeaderHolder holder;
    auto* header = new MiniAppPageHeader({.title = "Contacts", .subtitle = QString("12 people")});
    auto* page = new MiniAppScrollPage({header, section("body")}, 16);
    MiniAppTabHost host(&holder, page);
    host.resize(360, 500);
    host.show();
    testing_support::flushEvents();
    // Inside a tab host the page makes no band of its own; it publishes the header through the
    // holder, so the header is not shown twice.
    EXPECT_EQ(page->pinnedBand(), nullptr);
    EXPECT_EQ(holder.value(), header);
    EXPECT_EQ(page->body()->layout()->contentsMargins().bottom(), int(std::round(units::h(100))));
    // The header was handed out of the page, so the test deletes it itself.
    delete holder.value().data();
}

TEST_F(MiniAppTest, PageHeaderSubtitleFollowsWhatItReads) {
    // Declared before the header, because both callbacks refer to it and the header's subscription
    // must not outlive it.
    Rx<int> count{3};
    MiniAppPageHeader header(
        {.title = "Tasks",
         .subtitle = QString("ignored"),
         .subtitleOf = [&] { return QStringLiteral("%1 open").arg(count.value()); },
         .watchSubtitle =
             [&](std::function<void()> changed) { return count.listen([changed](const int&) { changed(); }); }});
    // When subtitleOf is given, its result is shown and the fixed subtitle is passed over.
    EXPECT_EQ(header.subtitleLabel()->text(), "3 open");
    // The listener runs inside set(), so the label is already up to date on the next line without
    // the event loop running.
    count.set(4);
    EXPECT_EQ(header.subtitleLabel()->text(), "4 open");
}

TEST_F(MiniAppTest, PagedScrollPageKeepsEachPagesOffsetAndReportsPages) {
    MiniAppPageController controller;
    QList<int> pages;
    MiniAppPagedScrollPage page({.header = {section("Header")},
                                 .controller = &controller,
                                 .pageCount = 2,
                                 .pageSections =
                                     [](QWidget*, int i) {
                                         QList<QWidget*> out;
                                         // Forty rows of 40 pixels make at least 1600, well over
                                         // the 500 of the page, so the offsets of 300 and 50 set
                                         // below are within the scroll range.
                                         for (int r = 0; r < 40; ++r)
                                             out << section(QStringLiteral("p%1 r%2").arg(i).arg(r));
                                         return out;
                                     },
                                 .onPageChanged = [&](int i) { pages << i; },
                                 .storageKey = "leads"});
    page.resize(360, 500);
    page.show();
    testing_support::flushEvents();
    // A page's scroll view is named after the storage key and the page index.
    EXPECT_EQ(page.pageScrollView(1)->objectName(), "leads_1");
    page.pageScrollView(0)->verticalScrollBar()->setValue(300);
    controller.animateToPage(1);
    // The new page is reported within the call, before the slide to it has run.
    EXPECT_EQ(pages, QList<int>{1});
    page.pageScrollView(1)->verticalScrollBar()->setValue(50);
    controller.animateToPage(0);
    framework_test::settle();
    // Each page scrolls in its own view, so switching there and back leaves both offsets as they
    // were.
    EXPECT_EQ(page.pageScrollView(0)->verticalScrollBar()->value(), 300);
    EXPECT_EQ(page.pageScrollView(1)->verticalScrollBar()->value(), 50);

    // A sideways drag of more than a fifth of a page moves on.
    QWidget* view = page.pagedView()->pages()[0];
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(300, 200));
    // Built by hand so that the move carries the held left button. From x 300 to 150 is 150
    // pixels, about 0.42 of the 360 wide page and so over the fifth, which is 72.
    QMouseEvent move(QEvent::MouseMove, QPointF(150, 200), view->mapToGlobal(QPointF(150, 200)), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(150, 200));
    // The first two entries come from the controller and the last from the drag, so both ways
    // report through the same callback.
    EXPECT_EQ(pages, (QList<int>{1, 0, 1}));
}

TEST_F(MiniAppTest, TabBarSelectsByClickAndKeyboardAndScrollsTheNewTabIntoView) {
    QList<int> selected;
    // Kept in a variable because the test changes the selection and hands the same arguments back
    // to the bar.
    MiniAppTabBarArgs args{.tabs = {{"Overview", {}},
                                    {"Deals", QString("4")},
                                    {"Contacts", QString("12")},
                                    {"Activities", {}},
                                    {"Documents", {}},
                                    {"Notes", {}},
                                    {"Files", {}},
                                    {"History", {}},
                                    {"Team", {}}},
                           .selected = 0,
                           .onSelect = [&](int i) { selected << i; },
                           .fontSize = 15,
                           .spacing = 20};
    MiniAppTabBar bar(args);
    // The nine tabs cannot fit into 220 pixels, so there is something to scroll; the height stays
    // the one the bar chose.
    bar.resize(220, bar.height());
    bar.show();
    testing_support::flushEvents();
    QTest::mouseClick(bar.tabAt(2), Qt::LeftButton);
    EXPECT_EQ(selected, QList<int>{2});
    // Tapping changes nothing by itself.
    EXPECT_EQ(bar.strip()->horizontalScrollBar()->value(), 0);
    // The space between tabs scales with units::w, while the inset before the first tab scales
    // with units::h.
    EXPECT_EQ(bar.tabAt(1)->x() - (bar.tabAt(0)->x() + bar.tabAt(0)->width()), int(std::round(units::w(20))));
    EXPECT_EQ(bar.tabAt(0)->x(), int(units::h(16)));

    args.selected = 4;
    bar.setArgs(args);
    // The selected tab scrolls to the middle of the bar.
    const auto centreOf = [&bar](int index) {
        QWidget* tab = bar.tabAt(index);
        return tab->mapTo(&bar, QPoint(tab->width() / 2, 0)).x();
    };
    EXPECT_TRUE(waitFor([&] { return std::abs(centreOf(4) - bar.width() / 2) <= 2; })) << centreOf(4);
    // The wait above may end while the strip is still moving, so the position is checked once more
    // after the animation is over.
    ASSERT_TRUE(testing_support::settleAnimations());
    EXPECT_NEAR(centreOf(4), bar.width() / 2, 2);
    bar.setFocus();
    QTest::keyClick(&bar, Qt::Key_Right);
    // The arrow key starts from the selection in the arguments, 4, and reports 5; the earlier
    // click on 2, which was never passed back, plays no part.
    EXPECT_EQ(selected, (QList<int>{2, 5}));
    args.selected = 4;
    bar.setArgs(args);  // the same selection: no scroll starts
    // Read before events are handled, so a scroll started by the setArgs call would show up as a
    // different offset below.
    const int offset = bar.strip()->horizontalScrollBar()->value();
    testing_support::flushEvents();
    EXPECT_FALSE(testing_support::animationRunning());
    EXPECT_EQ(bar.strip()->horizontalScrollBar()->value(), offset);
    saveScreenshot(&bar, QStringLiteral("mini_app_tab_bar"));
}

TEST_F(MiniAppTest, SearchFieldReportsEditsAndClears) {
    QStringList changes;
    MiniAppSearchField field(QStringLiteral("Search contacts"), [&](const QString& t) { changes << t; });
    field.resize(320, 60);
    field.show();
    EXPECT_EQ(field.clearOpacity(), 0);
    QTest::mouseClick(field.clearButton(), Qt::LeftButton);  // invisible: no tap
    EXPECT_TRUE(changes.isEmpty());
    QTest::keyClicks(field.input(), QStringLiteral("an"));
    // Each key press reports the whole text so far, not just the new letter.
    EXPECT_EQ(changes, (QStringList{"a", "an"}));
    // The clear button fades in, and the test clicks it only when it is fully visible, since an
    // invisible one takes no tap.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return field.clearOpacity() == 1; }));
    QTest::mouseClick(field.clearButton(), Qt::LeftButton);
    // Clearing goes through the same callback as typing, with an empty string, so the owner needs
    // no separate signal to reset its search.
    EXPECT_EQ(changes, (QStringList{"a", "an", ""}));
    EXPECT_TRUE(field.input()->text().isEmpty());
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return field.clearOpacity() == 0; }));
}

TEST_F(MiniAppTest, SearchRevealGrowsFocused) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* reveal = new MiniAppSearchReveal(false, QStringLiteral("Search"), [](const QString&) {});
    column->addWidget(reveal);
    // The stretch takes up the spare height, so the reveal's height is its own and not what the
    // layout has left over.
    column->addStretch();
    window.resize(360, 200);
    window.show();
    window.activateWindow();
    EXPECT_EQ(reveal->height(), 0);
    reveal->setRevealed(true);
    // This ends as soon as the height passes 46 scaled, perhaps before the opening is finished.
    // Hiding may therefore start from a partly open state and must still come down to 0.
    EXPECT_TRUE(waitFor([&] { return reveal->height() > int(units::h(46)); })) << reveal->height();
    reveal->setRevealed(false);
    EXPECT_TRUE(waitFor([&] { return reveal->height() == 0; })) << reveal->height();
}

TEST_F(MiniAppTest, SmallPiecesFollowTheirRules) {
    int seeAll = 0, taps = 0, closes = 0;
    QWidget page;
    // A plain widget fills its background from the Window role only with this set; the page colour
    // then shows in the screenshot.
    page.setAutoFillBackground(true);
    QPalette pal = page.palette();
    pal.setColor(QPalette::Window, MiniAppColors::page);
    page.setPalette(pal);
    page.resize(390, 980);
    auto* column = new QVBoxLayout(&page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(
        new MiniAppNavBarWidget({.icon = AppIcons::tileCrm({.color = Qt::white, .width = units::h(15)}).widget(),
                                 .iconColor = argb(0xFF94A3F8),
                                 .title = "CRM",
                                 .background = MiniAppColors::page,
                                 .onClose = [&] { ++closes; }}));
    column->addWidget(new MiniAppNavBarWidget(
        {.icon = new QWidget(),
         .iconColor = argb(0xFF0F766E),
         .title = "Relationship manager with a title far too long to fit on this bar",
         .background = argb(0xFF0A1F1D),
         .actions = {MiniAppNavBarWidget::roundAction(true, AppIcons::searchIcon({.color = Qt::white}), [] {})},
         .dark = true}));
    column->addWidget(new MiniAppDetailNavBarWidget("Deal with a very long name that will not fit"));

    auto* header = new MiniAppPageHeader({.title = "Pipeline",
                                          .subtitle = QString("8 deals this week"),
                                          .actions = {new MiniAppSquareButton(AppIcons::searchIcon, {}),
                                                      new MiniAppSquareButton(AppIcons::plusIcon, {}, true)}});
    auto* strip = new MiniAppBoardStrip({.titles = {"New", "Qualified", "Won"},
                                         .colors = {argb(0xFF1D4FB8), argb(0xFF0B5E48), argb(0xFF5B21B6)},
                                         .current = 1});
    auto* chips = new QWidget();
    auto* chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->addWidget(makeMiniAppChip({.label = "Open", .tint = {argb(0xFFE7F4EF), argb(0xFF0B5E48)}, .dot = true}));
    // This chip is given an explicit height, unlike the one before it; the checks below rely on
    // that.
    auto* tall = makeMiniAppChip({.label = "High", .tint = {argb(0xFFF4EFFE), argb(0xFF5B21B6)}, .height = 24});
    chipRow->addWidget(tall);
    chipRow->addWidget(makeMiniAppAvatar("AK", argb(0xFF1D4FB8), 36));
    auto* square = makeMiniAppAvatar("BT", argb(0xFF0E7490), 36, true);
    chipRow->addWidget(square);
    auto* tinted = makeMiniAppTintedIcon({.tint = {argb(0xFFEEF3FD), argb(0xFF1D4FB8)}, .icon = AppIcons::calendar});
    chipRow->addWidget(tinted);
    chipRow->addWidget(makeMiniAppTintedIcon({.tint = {argb(0xFFF1F3F5), argb(0xFF3D4550)}, .text = QString("12")}));
    chipRow->addWidget(makeMiniAppTaskRing(argb(0xFFB5BCC5)));
    chipRow->addStretch();

    auto* last = new MiniAppRow({.child = section("Last row", 20), .onTap = [&] { ++taps; }, .isLast = true});
    auto* first = new MiniAppRow({.child = section("First row", 20)});
    // The count is 0 on purpose: the title must show "0" and not treat it as no count.
    auto* card = new MiniAppCard({makeMiniAppCardTitle("Deals", 0, [&] { ++seeAll; }),
                                  makeMiniAppGroupHeader("THIS WEEK", units::h(32)), first, last});
    // With no hint given, the card leaves the hint label out altogether instead of adding an empty
    // one.
    auto* empty = makeMiniAppEmptyCard("No tasks yet", std::nullopt, {});
    auto* emptyFull = makeMiniAppEmptyCard("No notes", QString("Notes you add show here."),
                                           {new MiniAppSquareButton(AppIcons::plusIcon, {}, true)});
    MiniAppScrollPage* scroll = new MiniAppScrollPage(
        {header, strip, chips, card, new MiniAppFullBleed(section("bleed")), empty, emptyFull}, 16);
    // The stretch factor gives the scroll page all the height left under the three bars.
    column->addWidget(scroll, 1);
    page.show();
    testing_support::flushEvents();

    EXPECT_EQ(tall->height(), int(units::h(24)));
    // The given height alone decides the chip's size, so the vertical padding is dropped.
    EXPECT_EQ(tall->layout()->contentsMargins().top(), 0);
    EXPECT_EQ(square->findChild<QLabel*>()->text(), "BT");
    EXPECT_EQ(tinted->findChild<QWidget*>("tintedGlyph")->sizeHint().width(), int(std::round(units::h(16))));
    EXPECT_EQ(card->findChild<QLabel*>("cardTitleCount")->text(), "0");
    // A divider separates a row from the next one, so the last row has none.
    EXPECT_FALSE(last->hasDivider());
    EXPECT_TRUE(first->hasDivider());
    EXPECT_EQ(empty->findChild<QLabel*>("emptyHint"), nullptr);
    QTest::mouseClick(card->findChild<QWidget*>("seeAll"), Qt::LeftButton);
    QTest::mouseClick(last, Qt::LeftButton);
    QTest::mouseClick(page.findChild<QWidget*>("miniAppClose"), Qt::LeftButton);
    EXPECT_EQ(seeAll, 1);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(closes, 1);
    // Picks the second bar, the dark one with the long title. The cast is unchecked and holds only
    // while the title label is an ElidedLabel, whose shownText() gives the text after cutting.
    auto* darkTitle =
        static_cast<widget_parts::ElidedLabel*>(page.findChildren<MiniAppNavBarWidget*>()[1]->titleLabel());
    EXPECT_TRUE(darkTitle->shownText().endsWith(QChar(0x2026)));
    saveScreenshot(&page, QStringLiteral("mini_app_scaffold"));
}

TEST_F(MiniAppTest, SquareButtonTurnsInANewGlyph) {
    int taps = 0;
    MiniAppSquareButton button(AppIcons::searchIcon, [&] { ++taps; });
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(taps, 1);
    button.setIcon(AppIcons::closeThin);
    // Halfway through its turn, held there: seven eighths of a turn.
    auto* turning = button.findChild<QVariantAnimation*>();
    // The animation is found as a child of the button, so it has to exist, with the button as its
    // parent, as soon as setIcon returns.
    ASSERT_NE(turning, nullptr);
    // Paused first, so that passing time cannot move the animation on between setting the halfway
    // point and reading the turn.
    turning->pause();
    turning->setCurrentTime(turning->duration() / 2);
    // 0.875 is the middle between three quarters of a turn and a full one.
    EXPECT_NEAR(button.turn(), 0.875, 0.001);
    turning->resume();
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return button.turn() == 1.0; }));
    // Calling an empty std::function throws, so the button has to check for an action before it
    // runs one.
    MiniAppSquareButton silent(AppIcons::searchIcon, {});
    silent.show();
    QTest::mouseClick(&silent, Qt::LeftButton);  // no action: nothing happens
}

TEST_F(MiniAppTest, BoardPagePadsColumnsAndPages) {
    MiniAppPageController controller(0.86);
    // Takes the bottom inset of each builder call; its size below shows that the three columns
    // were built once each.
    QList<qreal> insets;
    MiniAppBoardPage board({.header = {section("Board")},
                            .controller = &controller,
                            .columnCount = 3,
                            .columnBuilder = [&](QWidget*, int i, qreal bottom) {
                                insets << bottom;
                                return section(QStringLiteral("Column %1").arg(i), 200);
                            }});
    board.resize(400, 500);
    board.show();
    testing_support::flushEvents();
    ASSERT_EQ(board.pagedView()->pages().size(), 3);
    const QMargins first = board.pagedView()->pages()[0]->layout()->contentsMargins();
    const QMargins lastM = board.pagedView()->pages()[2]->layout()->contentsMargins();
    // The page margins follow the column padding rule: 16 on the board's outer edges. The top of 7
    // is what body padding gives for a spacing of 14.
    EXPECT_EQ(first.left(), int(std::round(units::h(16))));
    EXPECT_EQ(lastM.right(), int(std::round(units::h(16))));
    EXPECT_EQ(first.top(), int(std::round(units::h(7))));
    EXPECT_EQ(insets.size(), 3);
    // The first page starts at the left edge; the last ends at the right edge.
    EXPECT_EQ(board.pagedView()->pages()[0]->x(), 0);
    controller.animateToPage(2);
    framework_test::settle();
    QWidget* lastPage = board.pagedView()->pages()[2];
    // Page positions are whole pixels, so the right edge may be off by one from rounding.
    EXPECT_NEAR(lastPage->x() + lastPage->width(), board.pagedView()->width(), 1);
}
