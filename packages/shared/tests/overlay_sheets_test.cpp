/*
 * Drives the date sheet, the time sheet, the date field that opens one after the other, and the
 * desktop frame around content that is too tall. Tests that need a route open the sheet, let
 * collect() store the result and run the event loop until it is done; the calendar and rounding
 * rules are checked on sheets built directly on the stack. Sheets opened through openDateSheet()
 * take today from `fixedToday`, while the date field tests run on the real date. An empty result
 * means dismissed, and a result without dates means cleared.
 */
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include "common/service_locator.h"
#include "overlay_fixture.h"
#include "shared/popups/app_popup.h"
#include "shared/popups/date_sheet.h"
#include "shared/popups/desktop_sheet_dialog.h"
#include "shared/popups/time_sheet.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "shared/widgets/controls/fields/edit_text_rounded_widget.h"
#include "shared/widgets/controls/fields/selectable_field_widget.h"

using namespace shared;
using namespace overlay_test;
using testing_support::flushEvents;
using testing_support::processEventsUntil;

namespace {

// Kept outside the fixture so that the clock lambdas can read it without a capture. A QDate starts
// out invalid, so it is of no use before SetUp() has run.
QDate fixedToday;

// Fills in the fixed clock unless the caller brought one, and returns when the opening animation
// is over. `into` must outlive the sheet, because the coroutine writes to it on closing. Returns
// null when no date sheet became visible.
DateSheet* openDateSheet(DateSheetArgs args, Pending<DateSheetResult>& into, QWidget* root) {
    if (!args.today) args.today = [] { return fixedToday; };
    collect(DateSheet::open(std::move(args)), into);
    settle();
    return findShown<DateSheet>(root);
}

// The day has to be in the month on show, or its cell is empty. A failed ASSERT leaves only this
// helper, so the calling test carries on.
void clickDay(DateSheet* sheet, const QDate& day) {
    const QRect cell = sheet->dayRect(day);
    ASSERT_FALSE(cell.isEmpty()) << day.toString().toStdString();
    QTest::mouseClick(sheet->grid(), Qt::LeftButton, {}, cell.center());
}

}  // namespace

class OverlaySheets : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // A Wednesday in a month that starts on a Saturday; the cells, labels and ranges expected
        // below are worked out from it.
        fixedToday = QDate(2025, 3, 12);
    }
};

TEST_F(OverlaySheets, MonthGridHasMondayFirstRowsForEveryMonthShape) {
    struct Case {
        QDate month;
        int rows;
        int days;
    };
    // The rows are the blank cells before the 1st plus the days, divided by 7 and rounded up.
    // February 2024 has 3 + 29 = 32, so 5 rows; February 2021 starts on a Monday and fills exactly
    // 4; March 2025 has 5 + 31 = 36 and June 2025 has 6 + 30 = 36, so both need 6.
    for (const Case& c :
         {Case{QDate(2024, 2, 1), 5, 29}, Case{QDate(2023, 2, 1), 5, 28}, Case{QDate(2021, 2, 1), 4, 28},
          Case{QDate(2025, 3, 1), 6, 31}, Case{QDate(2025, 6, 1), 6, 30}}) {
        EXPECT_EQ(DateSheet::rowCount(c.month), c.rows) << c.month.toString().toStdString();
        // dayAt() gives 0 for a cell outside the month, so only real days are counted. The total
        // shows that none is missing or doubled, and the weekday check that each stands in its
        // column.
        int shown = 0;
        for (int r = 0; r < c.rows; ++r)
            for (int col = 0; col < 7; ++col)
                if (int d = DateSheet::dayAt(c.month, r, col)) {
                    ++shown;
                    // dayOfWeek() runs from 1 for Monday to 7 for Sunday, while the columns count
                    // from 0.
                    EXPECT_EQ(QDate(c.month.year(), c.month.month(), d).dayOfWeek(), col + 1);
                }
        EXPECT_EQ(shown, c.days);
    }
    // February 2024 starts on a Thursday.
    EXPECT_EQ(DateSheet::dayAt(QDate(2024, 2, 1), 0, 3), 1);
    // The cell before the 1st stays blank and does not show 31 January.
    EXPECT_EQ(DateSheet::dayAt(QDate(2024, 2, 1), 0, 2), 0);
}

TEST_F(OverlaySheets, RangeBandGetsRoundEndsAtWeekAndMonthEdges) {
    DateSheet sheet(
        {.title = "Range", .isRange = true, .from = QDate(2025, 1, 28), .to = QDate(2025, 2, 3), .today = [] {
             return fixedToday;
         }});
    struct Case {
        QDate day;
        bool left, right, leftRound, rightRound;
    };
    // The first day draws only the right half of the band and the last day only the left half. The
    // band is rounded where a row or month breaks it: 31 January ends its month, 1 February begins
    // one, 2 February is a Sunday at the end of its row, and 3 February is a Monday at the start
    // of the next.
    for (const Case& c :
         {Case{QDate(2025, 1, 28), false, true, false, false}, Case{QDate(2025, 1, 29), true, true, false, false},
          Case{QDate(2025, 1, 31), true, true, false, true}, Case{QDate(2025, 2, 1), true, true, true, false},
          Case{QDate(2025, 2, 2), true, true, false, true}, Case{QDate(2025, 2, 3), true, false, true, false}}) {
        const auto look = sheet.lookOf(c.day);
        SCOPED_TRACE(c.day.toString().toStdString());
        EXPECT_TRUE(look.band);
        EXPECT_EQ(look.leftHalf, c.left);
        EXPECT_EQ(look.rightHalf, c.right);
        EXPECT_EQ(look.leftRounded, c.leftRound);
        EXPECT_EQ(look.rightRounded, c.rightRound);
    }
    EXPECT_TRUE(sheet.lookOf(QDate(2025, 1, 28)).selected);
    EXPECT_FALSE(sheet.lookOf(QDate(2025, 1, 27)).band);
    // A one-day range draws a filled circle and no band.
    DateSheet single({.title = "One", .isRange = true, .from = QDate(2025, 3, 5), .to = QDate(2025, 3, 5)});
    EXPECT_TRUE(single.lookOf(QDate(2025, 3, 5)).selected);
    EXPECT_FALSE(single.lookOf(QDate(2025, 3, 5)).band);
}

TEST_F(OverlaySheets, NamesFollowTheInterfaceLanguage) {
    DateSheet sheet({.title = "T", .from = QDate(2024, 2, 10), .today = [] { return fixedToday; }});
    // The year appears because 2024 is not the year of the injected today.
    EXPECT_EQ(sheet.monthLabel(), "February 2024");
    EXPECT_EQ(sheet.weekdayLabels(), QStringList({"M", "T", "W", "T", "F", "S", "S"}));
    // Each sheet is built after the locale has been switched, so its names come from the new
    // language.
    Translations::instance().setLocale("ro", "ro");
    DateSheet ro({.title = "T", .from = QDate(2025, 3, 10), .today = [] { return fixedToday; }});
    EXPECT_EQ(ro.monthLabel(), "Martie");  // capitalised, no year in the current year
    EXPECT_EQ(ro.weekdayLabels().first(), "L");
    Translations::instance().setLocale("ru", "ru");
    DateSheet ru({.title = "T", .from = QDate(2024, 2, 10), .today = [] { return fixedToday; }});
    // Russian needs the standalone form of the month here, not the genitive that goes with a day
    // number.
    EXPECT_EQ(ru.monthLabel(), QString::fromUtf8("Февраль 2024"));
}

TEST_F(OverlaySheets, DayModeClosesAtOnceAndClearDiffersFromDismissal) {
    for (const Layout& layout : {kNarrow, kWide}) {
        SCOPED_TRACE(layout.name);
        openWindow(layout.width, layout.height);
        Pending<DateSheetResult> picked;
        DateSheet* sheet = openDateSheet(
            {.title = "Close date", .from = QDate(2025, 3, 20), .to = QDate(2025, 3, 20), .firstDay = fixedToday},
            picked, m_window.get());
        ASSERT_NE(sheet, nullptr);
        // From 900 up the sheet sits in a desktop dialog without a drag handle; below that it
        // spans the whole window and has one.
        EXPECT_EQ(DesktopSheetDialog::isShown(sheet), layout.width >= 900);
        EXPECT_EQ(sheet->findChild<QWidget*>("dragHandle")->isVisible(), layout.width < 900);
        if (layout.width >= 900)
            EXPECT_LE(sheet->width(), 460);
        else
            EXPECT_EQ(sheet->width(), layout.width);
        saveScreenshot(m_window.get(), QStringLiteral("overlay_date_sheet_day_%1").arg(layout.name));
        // Days before firstDay ignore taps.
        clickDay(sheet, QDate(2025, 3, 11));
        // Gives a wrongly accepted tap the time to close the sheet before `done` is checked.
        flushEvents();
        EXPECT_FALSE(picked.done);
        clickDay(sheet, QDate(2025, 3, 14));
        ASSERT_TRUE(processEventsUntil([&] { return picked.done; }));
        // Day mode hands back the one picked day as both ends.
        EXPECT_EQ(picked.value, (DateSheetResult{QDate(2025, 3, 14), QDate(2025, 3, 14)}));
        settle();

        Pending<DateSheetResult> cleared;
        sheet = openDateSheet({.title = "Close date"}, cleared, m_window.get());
        QTest::mouseClick(sheet->clearButton(), Qt::LeftButton);
        ASSERT_TRUE(processEventsUntil([&] { return cleared.done; }));
        // Clear returns a value whose `from` is empty, whereas Escape and the barrier return no
        // value at all. A caller can thus erase a stored date in the first case and keep it in the
        // second.
        ASSERT_TRUE(cleared.value.has_value());
        EXPECT_FALSE(cleared.value->from.has_value());
        settle();

        Pending<DateSheetResult> dismissed;
        sheet = openDateSheet({.title = "Close date"}, dismissed, m_window.get());
        QTest::keyClick(sheet, Qt::Key_Escape);
        ASSERT_TRUE(processEventsUntil([&] { return dismissed.done; }));
        EXPECT_FALSE(dismissed.value.has_value());
        settle();

        Pending<DateSheetResult> barrier;
        openDateSheet({.title = "Close date"}, barrier, m_window.get());
        // Relies on the barrier being the first widget that findChildren() gives for the
        // navigator; another widget placed before it would take this click.
        QTest::mouseClick(AppRouter::navigator()->findChildren<QWidget*>().first(), Qt::LeftButton, {}, QPoint(3, 3));
        ASSERT_TRUE(processEventsUntil([&] { return barrier.done; }));
        EXPECT_FALSE(barrier.value.has_value());
        settle();
    }
}

TEST_F(OverlaySheets, TodayButtonFollowsFirstDayAndNavigatesMonths) {
    openWindow(kWide.width, kWide.height);
    Pending<DateSheetResult> later;
    DateSheet* sheet = openDateSheet({.title = "Deadline", .firstDay = fixedToday.addDays(3)}, later, m_window.get());
    // The first allowed day is 15 March and today is the 12th, so today cannot be picked.
    EXPECT_FALSE(sheet->todayButton()->isEnabled());
    // The shown month is held as its first day.
    EXPECT_EQ(sheet->shownMonth(), QDate(2025, 3, 1));
    EXPECT_EQ(sheet->monthLabel(), "March");
    // firstDay limits the days that can be picked, not the months that can be shown: three steps
    // back from March 2025 reach December 2024, and the label gains its year.
    QTest::mouseClick(sheet->previousButton(), Qt::LeftButton);
    QTest::mouseClick(sheet->previousButton(), Qt::LeftButton);
    QTest::mouseClick(sheet->previousButton(), Qt::LeftButton);
    EXPECT_EQ(sheet->monthLabel(), "December 2024");
    QTest::mouseClick(sheet->nextButton(), Qt::LeftButton);
    EXPECT_EQ(sheet->shownMonth(), QDate(2025, 1, 1));
    QTest::keyClick(sheet, Qt::Key_Escape);
    ASSERT_TRUE(processEventsUntil([&] { return later.done; }));
    settle();

    Pending<DateSheetResult> today;
    sheet = openDateSheet({.title = "Deadline", .firstDay = fixedToday, .clearable = false}, today, m_window.get());
    // Without `clearable` the button is left out, so the accessor gives null.
    EXPECT_EQ(sheet->clearButton(), nullptr);
    // firstDay is itself allowed, so a limit equal to today leaves the button enabled.
    EXPECT_TRUE(sheet->todayButton()->isEnabled());
    QTest::mouseClick(sheet->todayButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return today.done; }));
    EXPECT_EQ(today.value, (DateSheetResult{fixedToday, fixedToday}));
}

// Taps run in a cycle: the first sets `from`, a later day sets `to`, and an earlier day or a tap
// after a full range starts over with a new `from`.
TEST_F(OverlaySheets, RangeModeBuildsRangesFromTapsAndPresets) {
    for (const Layout& layout : {kNarrow, kWide}) {
        SCOPED_TRACE(layout.name);
        openWindow(layout.width, layout.height);
        Pending<DateSheetResult> result;
        DateSheet* sheet = openDateSheet({.title = "Created At", .isRange = true}, result, m_window.get());
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->summary(), "Pick the first day");
        // Apply needs a first day but no last one, as the end of this test shows.
        EXPECT_FALSE(sheet->applyButton()->isEnabled());
        clickDay(sheet, QDate(2025, 3, 10));
        clickDay(sheet, QDate(2025, 3, 5));  // earlier: starts again
        EXPECT_EQ(sheet->from(), QDate(2025, 3, 5));
        EXPECT_FALSE(sheet->to().has_value());
        EXPECT_EQ(sheet->summaryLabel()->text(), QString::fromUtf8("5 Mar 2025 → pick the last day"));
        // Completing a range does not close the sheet, unlike a tap in day mode; only Apply hands
        // it on.
        clickDay(sheet, QDate(2025, 3, 18));
        EXPECT_EQ(sheet->summary(), QString::fromUtf8("5 Mar 2025 – 18 Mar 2025"));
        saveScreenshot(m_window.get(), QStringLiteral("overlay_date_sheet_range_%1").arg(layout.name));
        clickDay(sheet, QDate(2025, 3, 20));  // after a full range: a new start
        EXPECT_EQ(sheet->from(), QDate(2025, 3, 20));
        EXPECT_FALSE(sheet->to().has_value());
        // Apply with only a first day returns it as both ends.
        QTest::mouseClick(sheet->applyButton(), Qt::LeftButton);
        ASSERT_TRUE(processEventsUntil([&] { return result.done; }));
        EXPECT_EQ(result.value, (DateSheetResult{QDate(2025, 3, 20), QDate(2025, 3, 20)}));
        settle();
    }
}

TEST_F(OverlaySheets, TheGridWorksFromTheKeyboard) {
    openWindow(kWide.width, kWide.height);
    Pending<DateSheetResult> result;
    DateSheet* sheet = openDateSheet({.title = "Deadline", .firstDay = fixedToday}, result, m_window.get());
    sheet->grid()->setFocus();
    // From today (12 March 2025): a week back is before firstDay and is refused.
    QTest::keyClick(sheet->grid(), Qt::Key_Up);
    // The key cursor may stand on 5 March, but choosing that day does nothing.
    QTest::keyClick(sheet->grid(), Qt::Key_Return);
    flushEvents();
    EXPECT_FALSE(result.done);
    // Three weeks on crosses into April.
    for (int i = 0; i < 4; ++i) QTest::keyClick(sheet->grid(), Qt::Key_Down);
    // The first Down makes up for the Up above: 5 March goes to 12, 19 and 26 March and then 2
    // April. Left then gives the 1st, which Space picks.
    EXPECT_EQ(sheet->shownMonth(), QDate(2025, 4, 1));
    QTest::keyClick(sheet->grid(), Qt::Key_Left);
    QTest::keyClick(sheet->grid(), Qt::Key_Space);
    ASSERT_TRUE(processEventsUntil([&] { return result.done; }));
    EXPECT_EQ(result.value, (DateSheetResult{QDate(2025, 4, 1), QDate(2025, 4, 1)}));
}

TEST_F(OverlaySheets, PresetsUseCalendarArithmetic) {
    struct Case {
        QDate today;
        int preset;
        QDate from, to;
        QString label;
    };
    // Preset 3 goes back one calendar month, from 10 March to 10 February. Preset 1 is the day
    // before, which after 1 March 2024 is 29 February. Preset 5 is the whole previous month,
    // across the new year if need be. On 7 May preset 2 goes back six days, preset 4 to the 1st of
    // the month and preset 6 to 1 January; each of these ends today.
    for (const Case& c : {Case{QDate(2024, 3, 10), 3, QDate(2024, 2, 10), QDate(2024, 3, 10), "March"},
                          Case{QDate(2024, 3, 1), 1, QDate(2024, 2, 29), QDate(2024, 2, 29), "February"},
                          Case{QDate(2025, 1, 15), 5, QDate(2024, 12, 1), QDate(2024, 12, 31), "December 2024"},
                          Case{QDate(2025, 5, 7), 2, QDate(2025, 5, 1), QDate(2025, 5, 7), "May"},
                          Case{QDate(2025, 5, 7), 4, QDate(2025, 5, 1), QDate(2025, 5, 7), "May"},
                          Case{QDate(2025, 5, 7), 6, QDate(2025, 1, 1), QDate(2025, 5, 7), "May"}}) {
        DateSheet sheet({.title = "R", .isRange = true, .today = [t = c.today] { return t; }});
        // Shown so that the chips are laid out and visible when the click is sent.
        sheet.show();
        QTest::mouseClick(sheet.presetChips().at(c.preset), Qt::LeftButton);
        EXPECT_EQ(sheet.from(), c.from) << c.preset;
        EXPECT_EQ(sheet.to(), c.to) << c.preset;
        // The sheet turns to the month in which the range ends: January to May shows May.
        EXPECT_EQ(sheet.monthLabel(), c.label);
    }
}

TEST_F(OverlaySheets, TimeSheetRoundsToTheMinuteStep) {
    struct Case {
        QTime initial, opens;
    };
    // Minutes go to the nearest multiple of 5, so 57 falls to 55 and 58 rises to 60. That carries
    // into the hour, and 23:58 wraps round to 00:00.
    for (const Case& c :
         {Case{QTime(10, 58), QTime(11, 0)}, Case{QTime(23, 58), QTime(0, 0)}, Case{QTime(10, 57), QTime(10, 55)},
          Case{QTime(10, 3), QTime(10, 5)}, Case{QTime(10, 2), QTime(10, 0)}, Case{QTime(10, 0), QTime(10, 0)}}) {
        TimeSheet sheet("Time", c.initial);
        EXPECT_EQ(sheet.chosenTime(), c.opens) << c.initial.toString().toStdString();
        EXPECT_EQ(sheet.hourWheel()->centredItem(), c.opens.hour());
        // The minute wheel holds steps of five, so 55 minutes is item 11.
        EXPECT_EQ(sheet.minuteWheel()->centredItem(), c.opens.minute() / 5);
    }
}

TEST_F(OverlaySheets, TimeSheetWheelsLoopAndCancelKeepsNothing) {
    for (const Layout& layout : {kNarrow, kWide}) {
        SCOPED_TRACE(layout.name);
        openWindow(layout.width, layout.height);
        Pending<QTime> done;
        collect(TimeSheet::pick(QTime(23, 58), "Meeting time"), done);
        settle();
        auto* sheet = findShown<TimeSheet>(m_window.get());
        ASSERT_NE(sheet, nullptr);
        saveScreenshot(m_window.get(), QStringLiteral("overlay_time_sheet_%1").arg(layout.name));
        // 23:58 rounds up past midnight, so both wheels start at item 0.
        EXPECT_EQ(sheet->chosenTime(), QTime(0, 0));
        // Back from 00 comes 23; the minute wheel passing 00 leaves the hour alone.
        sheet->hourWheel()->setFocus();
        QTest::keyClick(sheet->hourWheel(), Qt::Key_Up);
        // The chosen hour is awaited because the wheel need not have arrived when the key press
        // returns.
        ASSERT_TRUE(processEventsUntil([&] { return sheet->hour() == 23; }));
        QTest::keyClick(sheet->hourWheel(), Qt::Key_Down);
        QTest::keyClick(sheet->hourWheel(), Qt::Key_Down);
        // The two presses come without a wait between them and both have to count: 23, 0, 1.
        ASSERT_TRUE(processEventsUntil([&] { return sheet->hour() == 1; }));
        // Qt reports 120 for one notch of a usual mouse wheel, so -240 is two notches down and
        // moves the minutes from item 0 to item 2.
        QWheelEvent wheel(QPointF(10, 10), sheet->minuteWheel()->mapToGlobal(QPointF(10, 10)), QPoint(),
                          QPoint(0, -240), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(sheet->minuteWheel(), &wheel);
        ASSERT_TRUE(processEventsUntil([&] { return sheet->minuteIndex() == 2; }));
        // Lets the wheels come to rest before Done reads them.
        settle();
        QTest::mouseClick(sheet->doneButton(), Qt::LeftButton);
        ASSERT_TRUE(processEventsUntil([&] { return done.done; }));
        // Hour 1 and minute item 2, which is 2 * 5 = 10.
        EXPECT_EQ(done.value, QTime(1, 10));
        settle();

        Pending<QTime> cancelled;
        collect(TimeSheet::pick(QTime(9, 30), "Meeting time"), cancelled);
        settle();
        QTest::mouseClick(findShown<TimeSheet>(m_window.get())->cancelButton(), Qt::LeftButton);
        ASSERT_TRUE(processEventsUntil([&] { return cancelled.done; }));
        // Cancel gives no value at all, not the 9:30 that the sheet was opened with.
        EXPECT_FALSE(cancelled.value.has_value());
        settle();
    }
}

namespace {

// A shown date field of future dates and times over `item`.
SelectDateRoundedWidget* dateField(DateTimeViewItem& item, QWidget* window) {
    auto* field = new SelectDateRoundedWidget(&item, true, true, window);
    field->setGeometry(20, 20, 300, 80);
    field->show();
    return field;
}

// Clicks near the corner of the field's box and waits for the animations, so a sheet opened by the
// tap is fully shown on return. Whether one opened is for the caller to check.
void tapDateField(SelectDateRoundedWidget* field) {
    QTest::mouseClick(field->field()->field()->box(), Qt::LeftButton, {}, QPoint(8, 8));
    settle();
}

}  // namespace

TEST_F(OverlaySheets, DateFieldsOpenTheDateSheetAndThenTheTimeSheet) {
    openWindow(kWide.width, kWide.height);
    // The field opens whatever the default opener provides, so one has to be installed before the
    // tap.
    AppPopup::installDefaultCalendarOpener();
    DateTimeViewItem item(QStringLiteral("select_date"));
    tapDateField(dateField(item, m_window.get()));
    auto* sheet = findShown<DateSheet>(m_window.get());
    ASSERT_NE(sheet, nullptr);
    // The opener builds the sheet without a fixed clock, so the real date applies. For future
    // dates today still counts and yesterday does not.
    const QDate today = QDate::currentDate();
    EXPECT_TRUE(sheet->isPickable(today));
    EXPECT_FALSE(sheet->isPickable(today.addDays(-1)));
    QTest::mouseClick(sheet->todayButton(), Qt::LeftButton);
    // Covers both the closing of the date sheet and the opening of the time sheet that follows it.
    settle();
    auto* times = findShown<TimeSheet>(m_window.get());
    ASSERT_NE(times, nullptr);
    // Read before Done closes the sheet, as this test does not fix the time that it opens with.
    const QTime chosen = times->chosenTime();
    QTest::mouseClick(times->doneButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return item.selectItem.value.has_value(); }));
    EXPECT_EQ(item.selectItem.value->date(), today);
    EXPECT_EQ(item.selectItem.value->time(), chosen);

    // Past dates: today is refused, Clear hands on nothing to store.
    std::optional<QList<common::DateTime>> saved;
    AppPopup::openCalendarWidgetPopUp(false, [&](const QList<common::DateTime>& d) { saved = d; });
    settle();
    sheet = findShown<DateSheet>(m_window.get());
    EXPECT_FALSE(sheet->isPickable(today));
    EXPECT_FALSE(sheet->todayButton()->isEnabled());
    QTest::mouseClick(sheet->clearButton(), Qt::LeftButton);
    // The optional tells a callback that ran with an empty list from one that has not run yet.
    ASSERT_TRUE(processEventsUntil([&] { return saved.has_value(); }));
    EXPECT_TRUE(saved->isEmpty());
    // The opener is shared by the date fields, so it is taken out again and does not reach a later
    // test.
    SelectDateRoundedWidget::setDefaultCalendarOpener(nullptr);
}

// The default calendar pop-up belongs to the service locator's wiring: the
// date field of a fresh wiring opens none until that wiring installs one.
TEST_F(OverlaySheets, AFreshWiringOpensNoCalendarOfTheOneBefore) {
    Navigator* nav = openWindow(kWide.width, kWide.height);
    AppPopup::installDefaultCalendarOpener();
    common::ServiceLocator::instance().reset();
    // The window lives on through the reset, so its navigator is handed to the router again.
    // Otherwise a sheet that fails to open could be down to a missing navigator and not to the
    // missing opener.
    AppRouter::setNavigator(nav);
    EXPECT_FALSE(SelectDateRoundedWidget::defaultCalendarOpener());
    DateTimeViewItem item(QStringLiteral("select_date"));
    auto* field = dateField(item, m_window.get());
    tapDateField(field);
    // Without an opener the tap does nothing visible.
    EXPECT_EQ(findShown<DateSheet>(m_window.get()), nullptr);

    AppPopup::installDefaultCalendarOpener();
    // A tap of its own, once the burst of the first one is over.
    auto* tap = field->findChild<BouncingWidget*>(QStringLiteral("fieldTap"));
    ASSERT_NE(tap, nullptr);
    ASSERT_TRUE(processEventsUntil([&] { return !tap->inBurst(); }));
    tapDateField(field);
    auto* sheet = findShown<DateSheet>(m_window.get());
    ASSERT_NE(sheet, nullptr);
    QTest::keyClick(sheet, Qt::Key_Escape);
    settle();
    SelectDateRoundedWidget::setDefaultCalendarOpener(nullptr);
}

TEST_F(OverlaySheets, DesktopDialogIsAtMost460WideAndKeeps80FromTheViewHeight) {
    openWindow(1000, 600);
    auto* tall = new QLabel("tall");
    // The content asks for 900 in a view 600 high, so the frame has to hold its limit of 600 - 80
    // = 520 against the content's minimum.
    tall->setMinimumHeight(900);
    Pending<int> result;
    collect(AppRouter::showSheet<int>(tall), result);
    settle();
    auto* frame = findShown<DesktopSheetDialog>(m_window.get());
    ASSERT_NE(frame, nullptr);
    EXPECT_LE(frame->height(), 520);
    EXPECT_LE(frame->width(), 460);
    EXPECT_TRUE(DesktopSheetDialog::isShown(tall));
    // The route is popped by its content, not by the frame around it. The wait below keeps
    // `result` alive until the coroutine has written to it.
    AppRouter::pop(tall);
    ASSERT_TRUE(processEventsUntil([&] { return result.done; }));
}
