/*
 * Checks the weekly line chart, the ring with its legend, and the progress page that puts them
 * together. The plain tests build view items by hand and read back the points, axis texts and
 * legend made from them, without opening a page. The screen tests go through the shared
 * nomenclature controller: its activity summary is set or loaded first, a progress controller
 * turns it into a list of items, and the page draws its parts from there. That order matters,
 * because the summary outlives a single test and the items are derived from what it holds at that
 * time.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <QLabel>
#include <QTest>

#include "common/detach.h"
#include "frame_fixture.h"
#include "networking/controllers/binding/root_binding.h"
#include "networking/pages/progress/user_progress_page.h"
#include "sample_user.h"
#include "shared/framework/app_router.h"
#include "sheet_helpers.h"
#include "testing/await.h"
#include "testing/layout_checks.h"
#include "testing/screenshot.h"

using namespace networking;
using namespace networking_tests;
using testing_support::await;
using testing_support::processEventsUntil;

namespace {

// Builds one day's entry. The label decides the place on the chart and the value its height.
OptionProgressViewItem day(const char* label, double value, OptionProgressType type = OptionProgressType::reminders) {
    OptionProgressViewItem o;
    o.labelKey = QString::fromLatin1(label);
    o.value = value;
    o.progressType = type;
    return o;
}

// The defaults suit tests that look only at the points. The title is what the progress controller
// later uses to tell one week from the other.
ProgressSummaryViewItem week(QList<OptionProgressViewItem> options, double max = 10, const char* title = "reminders") {
    ProgressSummaryViewItem s;
    s.titleKey = QString::fromLatin1(title);
    s.weekText = QStringLiteral("14 Dec - 20 Dec, 2026");
    s.maxValue = max;
    s.options = std::move(options);
    return s;
}

// The order sets the places: the code at index i belongs at x = 2i + 1, so "TU" at index 1 lands
// on 3 and "SU" at index 6 on 13.
const QStringList kCodes{"MO", "TU", "WE", "TH", "FR", "SA", "SU"};

// The axis runs from 0 to 14, and the first and last values are repeated at its edges. Tuesday 4
// and Friday 7 give (3, 4) and (9, 7), plus (0, 4) and (14, 7), so the line spans the whole week.
TEST(WeekChart, DaysLandOnOddPlacesAndTheLineReachesBothEdges) {
    struct Case {
        const char* name;
        QList<OptionProgressViewItem> options;
        QList<QPointF> points;
    };
    // Codes match in either case but only as a whole, so "mo" counts and "Mon" does not. The edge
    // points come from days that were recognised, which is why an entry with only "XX" gives no
    // points at all.
    const Case cases[] = {
        {"Tuesday and Friday", {day("TU", 4), day("FR", 7)}, {{0, 4}, {3, 4}, {9, 7}, {14, 7}}},
        {"lower-case codes count", {day("mo", 2)}, {{0, 2}, {1, 2}, {14, 2}}},
        {"labels that are no day code are left out",
         {day("Mon", 5), day("SU", 1), day("", 3)},
         {{0, 1}, {13, 1}, {14, 1}}},
        {"no options, no line", {}, {}},
        {"no day at all, no edge points either", {day("XX", 5)}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BareChartWidget::pointsOf(week(c.options), kCodes), c.points);
    }
    // The chart's own codes are the rule day codes, Monday first.
    BareChartWidget chart(week({day("TU", 4), day("FR", 7)}));
    EXPECT_EQ(chart.dayCodes(), kCodes);
    // Two days and two edge points.
    EXPECT_EQ(chart.points().size(), 4);
}

TEST(WeekChart, TheLeftAxisShowsZeroAndTheLargestValue) {
    // With a largest value of 0 both titles would be the same, so only one is expected. A
    // fractional value is shown rounded, as 2.6 becoming "3" below.
    EXPECT_EQ(BareChartWidget::leftTitles(0), QStringList{"0"});
    EXPECT_EQ(BareChartWidget::leftTitles(7), (QStringList{"0", "7"}));
    EXPECT_EQ(BareChartWidget::leftTitles(2.6), (QStringList{"0", "3"}));
}

TEST(ProgressRing, TheTotalShowsOnlyInTheCentre) {
    RelationshipsSummaryViewItem summary;
    summary.allRelationships = 12;
    summary.remindersEveryYear = 1;
    summary.remindersEveryMonth = 4;
    summary.remindersEveryWeek = 2;
    summary.remindersEveryDay = 0;
    PieChartsWidget ring(RelationshipsSummaryMapper::toProgressItems(summary));
    // The centre shows the given total and not the sum of the sections, which here would be 1 + 4
    // + 2 + 0 = 7.
    EXPECT_EQ(ring.centreText(), "12");
    ASSERT_EQ(ring.sections().size(), 4);
    for (const OptionProgressViewItem& s : ring.sections()) EXPECT_NE(s.labelKey, "relationships");
    // A section with the value 0 keeps its legend entry, so the legend always matches the four
    // sections.
    EXPECT_EQ(ring.legendTexts(), (QStringList{shared::tr("every_year") + " (1)", shared::tr("every_month") + " (4)",
                                               shared::tr("every_week") + " (2)", shared::tr("daily") + " (0)"}));
    // Without a list: no sections, no legend, an empty centre.
    PieChartsWidget empty({});
    EXPECT_TRUE(empty.sections().isEmpty());
    EXPECT_TRUE(empty.legendTexts().isEmpty());
    EXPECT_TRUE(empty.centreText().isEmpty());
}

// Starts for the sample user with no page open and a narrow window. The size is set each time
// because one of the tests below resizes the navigator, which is shared.
class ProgressScreen : public ::testing::Test {
protected:
    void SetUp() override {
        startForTheSampleUser();
        popAll();
        nav()->resize(420, 820);
    }
    void TearDown() override { popAll(); }
};

TEST_F(ProgressScreen, WithoutASummaryThePageShowsNoChartsAndNoCounters) {
    // Clears the summary explicitly, as another test may have loaded it into the shared
    // controller.
    nomenclatureController().summaryActivity.set(std::nullopt);
    UserProgressController controller;
    controller.initItems();
    EXPECT_TRUE(controller.items.isEmpty());
    EXPECT_FALSE(controller.getRemindersProgress());
    EXPECT_FALSE(controller.getInteractionsProgress());

    auto* page = new UserProgressPage;
    // The push is not awaited here; the wait for the shown page on the next line takes its place.
    common::detach(shared::AppRouter::pushSlideRightAny(page, {.pageName = "UserProgressPage"}), "progress");
    ASSERT_TRUE(shown<UserProgressPage>());
    EXPECT_TRUE(page->pie()->sections().isEmpty());
    EXPECT_FALSE(page->counters()->showsCounters());
    EXPECT_FALSE(page->remindersChart());
    EXPECT_FALSE(page->interactionsChart());
}

TEST_F(ProgressScreen, TheSummaryFeedsTheRingTheCountersAndTheChartsByTheirTitles) {
    // The summary has to be there before the items are made from it, otherwise the item list would
    // stay empty as in the test above.
    ASSERT_TRUE(await(nomenclatureController().getSummaryStatistic()));
    const SummaryActivityViewItem activity = *nomenclatureController().summaryActivity.value();
    UserProgressController controller;
    controller.initItems();
    // Five entries for the ring, two counters and two weekly summaries.
    ASSERT_EQ(controller.items.size(), 9);
    const QList<OptionProgressViewItem> ring = controller.getRelationshipActivityList();
    ASSERT_EQ(ring.size(), 5);
    EXPECT_EQ(ring.first().labelKey, "relationships");
    EXPECT_EQ(ring.first().value, double(activity.relationships->allRelationships));
    const QList<OptionProgressViewItem> counters = controller.getProgressList();
    ASSERT_EQ(counters.size(), 2);
    EXPECT_EQ(counters[0].progressType, OptionProgressType::loosingTouch);
    EXPECT_EQ(counters[0].labelKey, "people_key");
    EXPECT_EQ(counters[1].value, double(activity.completedRemindersWeek));
    ASSERT_TRUE(controller.getRemindersProgress());
    EXPECT_EQ(controller.getRemindersProgress()->titleKey, "reminders");
    EXPECT_EQ(controller.getInteractionsProgress()->titleKey, "interactions");

    // The stand-in leaves out the days without any: the line still spans the week.
    const ProgressSummaryViewItem reminders = *controller.getRemindersProgress();
    EXPECT_LT(reminders.options.size(), 7);
    ASSERT_FALSE(reminders.options.isEmpty());
    const QList<QPointF> points = BareChartWidget::pointsOf(reminders, kCodes);
    // Two more than the options, for the two edges. This also proves that each label was
    // recognised as a day, since an unknown one would add no point.
    ASSERT_EQ(points.size(), reminders.options.size() + 2);
    EXPECT_EQ(points.first().x(), 0);
    EXPECT_EQ(points.last().x(), 14);
    for (const OptionProgressViewItem& o : reminders.options) EXPECT_LE(o.value, reminders.maxValue);

    // A summary without options still feeds its own chart only.
    ProgressSummaryViewItem bare = week({}, 0, "interactions");
    // Both weeks are replaced by ones without options and with a maximum of 0, so only the title
    // is left to tell them apart.
    controller.items.assignAll({std::make_shared<ProgressSummaryViewItem>(week({}, 0, "reminders")),
                                std::make_shared<ProgressSummaryViewItem>(bare)});
    EXPECT_EQ(controller.getRemindersProgress()->titleKey, "reminders");
    EXPECT_EQ(controller.getInteractionsProgress()->titleKey, "interactions");
}

TEST_F(ProgressScreen, ThePageIsTidyBelowAndFrom900) {
    ASSERT_TRUE(await(nomenclatureController().getSummaryStatistic()));
    // One width on each side of 900, where the layout changes.
    for (const int width : {420, 1100}) {
        SCOPED_TRACE(width);
        nav()->resize(width, 820);
        // The pages of before have gone, and their messages with them.
        ASSERT_TRUE(processEventsUntil([] { return nav()->findChildren<UserProgressPage*>().isEmpty(); }));
        dropSnackBar();
        auto* page = new UserProgressPage;
        common::detach(shared::AppRouter::pushSlideRightAny(page, {.pageName = "UserProgressPage"}), "progress");
        ASSERT_TRUE(shown<UserProgressPage>());
        // The page fades in: until its fade has ended a picture of the window
        // shows it (nearly) transparent. The ring fills meanwhile.
        ASSERT_TRUE(processEventsUntil([&] { return !page->graphicsEffect() && page->pie()->fill() == 1.0; }));
        testing_support::flushEvents();
        ASSERT_TRUE(page->remindersChart());
        EXPECT_TRUE(page->counters()->showsCounters());
        EXPECT_EQ(page->pie()->sections().size(), 4);
        EXPECT_GT(page->remindersChart()->height(), page->remindersChart()->width() / 2);
        layout_checks::expectTidy(page);
        // Searched from the navigator, with hidden labels skipped, so that only a title a user can
        // see counts.
        const QList<QLabel*> labels = nav()->findChildren<QLabel*>();
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](const QLabel* l) {
            return l->isVisible() && l->text() == shared::tr("your_progress_key");
        })) << "the title bar says what the page is";
        const QImage picture = nav()->grab().toImage();
        // What a person sees: the dark page around white cards, the ring's
        // sections and the week line in their colours.
        const auto colourAt = [&](QWidget* w, QPoint at) { return picture.pixelColor(w->mapTo(nav(), at)); };
        // Points are given in a widget's own coordinates and mapped to the navigator, which the
        // picture was taken of. This one lies 4 pixels in from the page's lower left corner,
        // outside the cards.
        EXPECT_EQ(colourAt(page, QPoint(4, page->height() - 4)), QColor(0x0A, 0x1F, 0x1D)) << "the page's own colour";
        QWidget* pieCard = page->pie()->parentWidget();
        EXPECT_EQ(colourAt(pieCard, QPoint(pieCard->width() - 20, pieCard->height() / 2)), QColor(Qt::white));
        // The ring is taken to be as wide as its minimum height, so half of that and 6 pixels down
        // is a point on the upper part of the ring.
        const int side = page->pie()->minimumHeight();
        EXPECT_NE(colourAt(page->pie(), QPoint(side / 2, 6)), QColor(Qt::white)) << "the ring is painted";
        // The chart runs below the window's edge from 900 px: its own picture.
        const QImage chart = page->remindersChart()->grab().toImage();
        // Counts the pixels of the line's exact colour in the middle column. The height of the
        // line depends on the values, so the whole column is scanned, and since the line reaches
        // both edges it must cross it somewhere.
        int lineDots = 0;
        for (int y = 0; y < chart.height(); ++y)
            if (chart.pixelColor(chart.width() / 2, y) == QColor(0x0F, 0x76, 0x6E)) ++lineDots;
        EXPECT_GT(lineDots, 0) << "the week line crosses the chart's middle";
        saveScreenshot(nav(), QStringLiteral("networking_progress_%1").arg(width));
        popAll();
    }
}

}  // namespace
