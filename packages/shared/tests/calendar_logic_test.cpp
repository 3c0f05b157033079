/*
 * Checks the calendar's rules that need no widget: colours and labels by source, date arithmetic,
 * the column layout of a day and the pixel geometry of its blocks. Most tests run a table of
 * inputs and expected values through one function. The layout cases feed `layOutColumn`, whose
 * `CalendarPlaced` results carry minutes from midnight, an hour height and a column, and the block
 * tests turn such values into rectangles. Tests that change the process-wide locale or time zone
 * put it back afterwards.
 */
#include <cstdlib>
#include <ctime>

#include <gtest/gtest.h>

#include "calendar_fixture.h"
#include "shared/calendar/calendar_dates.h"
#include "shared/calendar/calendar_time_grid_layout.h"

using namespace shared;
using calendar_test::at;
using calendar_test::timed;
using shared::calendar::CalendarPlaced;

TEST(CalendarEntryTest, SourcesHaveTheirLabelsAndColours) {
    struct Row {
        CalendarSource source;
        const char* label;
        quint32 color;
        quint32 soft;
    };
    const Row rows[] = {
        {CalendarSource::work, "calendar_work", 0xFFD92D50, 0xFFFCE4E9},
        {CalendarSource::personal, "calendar_personal", 0xFF2F6FED, 0xFFE3ECFD},
        {CalendarSource::birthdays, "calendar_birthdays", 0xFFE5A400, 0xFFFBF1D6},
        {CalendarSource::crm, "calendar_crm_meetings", 0xFF0F7B5F, 0xFFE3F1EC},
        {CalendarSource::team, "calendar_team", 0xFF7C3AED, 0xFFEFE7FD},
    };
    // The index is compared with `kCalendarSources` as well, so the order of that list is fixed
    // here, not just its contents.
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(rows[i].label);
        EXPECT_EQ(kCalendarSources[i], rows[i].source);
        EXPECT_EQ(calendarSourceLabelKey(rows[i].source), QString::fromLatin1(rows[i].label));
        EXPECT_EQ(calendarSourceColor(rows[i].source).rgba(), rows[i].color);
        EXPECT_EQ(calendarSourceSoftColor(rows[i].source).rgba(), rows[i].soft);
    }
}

TEST(CalendarEntryTest, EntryColoursFollowSourceAndCancellation) {
    auto birthday = timed("b", at(2024, 3, 1, 9), 30, CalendarSource::birthdays);
    EXPECT_EQ(birthday.color().rgba(), 0xFFE5A400u);
    EXPECT_EQ(birthday.soft().rgba(), 0xFFFBF1D6u);
    // Birthdays are the light yellow source and take dark text, while crm below takes white.
    EXPECT_EQ(birthday.onColor().rgba(), 0xFF3A2A00u);

    // The flag is changed on the same entry: the three colours are worked out from the current
    // state at each call, and cancellation wins over the source.
    birthday.isCanceled = true;
    EXPECT_EQ(birthday.color().rgba(), 0xFF98A2B3u);
    EXPECT_EQ(birthday.soft().rgba(), 0xFFF2F4F7u);
    EXPECT_EQ(birthday.onColor().rgba(), 0xFFFFFFFFu);

    const auto crm = timed("c", at(2024, 3, 1, 9), 30, CalendarSource::crm);
    EXPECT_EQ(crm.onColor().rgba(), 0xFFFFFFFFu);
}

TEST(CalendarEntryTest, RsvpValuesAndLabels) {
    EXPECT_EQ(calendarRsvpValue(CalendarRsvp::accepted), "accepted");
    EXPECT_EQ(calendarRsvpValue(CalendarRsvp::tentative), "tentative");
    EXPECT_EQ(calendarRsvpValue(CalendarRsvp::declined), "declined");
    EXPECT_EQ(calendarRsvpLabelKey(CalendarRsvp::accepted), "calendar_rsvp_going");
    EXPECT_EQ(calendarRsvpLabelKey(CalendarRsvp::tentative), "calendar_rsvp_maybe");
    EXPECT_EQ(calendarRsvpLabelKey(CalendarRsvp::declined), "calendar_rsvp_not_going");
    EXPECT_EQ(calendarRsvpFromValue("tentative"), CalendarRsvp::tentative);
    // Unknown text, another letter case and an empty string all give no value; matching is exact.
    EXPECT_EQ(calendarRsvpFromValue("none"), std::nullopt);
    EXPECT_EQ(calendarRsvpFromValue("Accepted"), std::nullopt);
    EXPECT_EQ(calendarRsvpFromValue(""), std::nullopt);
}

TEST(CalendarDatesTest, FieldsOverflowIntoNeighbouringMonthsAndYears) {
    using calendar::dateFromFields;
    // Day 0 is the day before the 1st, so it gives the last day of February: the 29th in 2024, the
    // 28th in 2023.
    EXPECT_EQ(dateFromFields(2024, 3, 0), QDate(2024, 2, 29));
    EXPECT_EQ(dateFromFields(2023, 3, 0), QDate(2023, 2, 28));
    EXPECT_EQ(dateFromFields(2024, 1, 32), QDate(2024, 2, 1));
    EXPECT_EQ(dateFromFields(2024, 13, 1), QDate(2025, 1, 1));
    EXPECT_EQ(dateFromFields(2024, 0, 1), QDate(2023, 12, 1));
    // Month 0 is December of the year before, so -11 is eleven months earlier still, January 2023,
    // and -12 falls into 2022.
    EXPECT_EQ(dateFromFields(2024, -11, 1), QDate(2023, 1, 1));
    EXPECT_EQ(dateFromFields(2024, -12, 1), QDate(2022, 12, 1));
    // Day 73 of December: 31 days use up December, 31 more use up January, and 11 are left in
    // February.
    EXPECT_EQ(dateFromFields(2024, 12, 31 + 42), QDate(2025, 2, 11));
}

TEST(CalendarDatesTest, WindowStartsOnTheMondayOnOrBeforeTheFirst) {
    struct Row {
        QDate cursor;
        QDate start;
        int rows;
    };
    const Row rows[] = {
        {QDate(2024, 1, 17), QDate(2024, 1, 1), 5},   // starts on a Monday
        {QDate(2024, 9, 30), QDate(2024, 8, 26), 6},  // starts on a Sunday: six days before
        {QDate(2021, 2, 10), QDate(2021, 2, 1), 5},   // Monday, 28 days: five rows, last all March
        {QDate(2024, 6, 1), QDate(2024, 5, 27), 5},   // 30 days from a Saturday fit in five
        {QDate(2025, 3, 31), QDate(2025, 2, 24), 6},  // 31 days from a Saturday
    };
    // Rows follow from the days before the 1st plus the length of the month. September 2024 has 6
    // + 30 = 36 cells and needs six rows, June 2024 has 5 + 30 = 35 and fits in five. February
    // 2021 would fit in four, but five is the least.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.cursor.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(calendar::rangeStart(r.cursor), r.start);
        EXPECT_EQ(calendar::rangeStart(r.cursor).dayOfWeek(), Qt::Monday);
        EXPECT_EQ(calendar::monthGridRows(r.cursor), r.rows);
    }
}

TEST(CalendarDatesTest, February2024LaysOutInFiveRows) {
    const QList<QDate> grid = calendar::monthGrid(QDate(2024, 2, 14));
    // The grid holds 42 days even when `monthGridRows` answers 5, so a caller must cut it to the
    // rows it shows. The size is asserted because the loops below index up to 41.
    ASSERT_EQ(grid.size(), 42);
    EXPECT_EQ(calendar::monthGridRows(QDate(2024, 2, 14)), 5);
    const QDate firstOfRows[] = {QDate(2024, 1, 29), QDate(2024, 2, 5),  QDate(2024, 2, 12),
                                 QDate(2024, 2, 19), QDate(2024, 2, 26), QDate(2024, 3, 4)};
    for (int row = 0; row < 6; ++row) {
        for (int col = 0; col < 7; ++col) EXPECT_EQ(grid[row * 7 + col], firstOfRows[row].addDays(col));
    }
    EXPECT_EQ(grid[34], QDate(2024, 3, 3));  // the fifth row ends on the first Sunday of March
    EXPECT_EQ(grid[4], QDate(2024, 2, 2));
}

TEST(CalendarDatesTest, MonthMovesClampTheDay) {
    struct Row {
        QDate cursor;
        int delta;
        QDate expected;
    };
    const Row rows[] = {
        {QDate(2023, 1, 31), 1, QDate(2023, 2, 28)},   {QDate(2024, 1, 31), 1, QDate(2024, 2, 29)},
        {QDate(2024, 3, 31), 1, QDate(2024, 4, 30)},   {QDate(2024, 5, 31), -1, QDate(2024, 4, 30)},
        {QDate(2024, 2, 29), 1, QDate(2024, 3, 29)},   {QDate(2024, 12, 15), 1, QDate(2025, 1, 15)},
        {QDate(2024, 1, 15), -1, QDate(2023, 12, 15)},
    };
    for (const Row& r : rows) {
        // The target is named by the 1st of its month, which cannot overflow. Adding the month to
        // 31 January 2023 directly would ask for 31 February and land on 3 March.
        const QDate month = calendar::dateFromFields(r.cursor.year(), r.cursor.month() + r.delta, 1);
        // The day is kept where the month has it and cut to the last day otherwise. The cut day is
        // not remembered: from 29 February the next step gives 29 March, not the 31st.
        EXPECT_EQ(calendar::moveIntoMonth(r.cursor, month), r.expected) << r.cursor.toString(Qt::ISODate).toStdString();
    }
}

TEST(CalendarDatesTest, DurationsReadInMinutesOrWholeHours) {
    // Hours are used only for a multiple of 60 above zero, so 90 stays in minutes and 0 reads "0
    // min".
    EXPECT_EQ(calendar::durationText(45), "45 min");
    EXPECT_EQ(calendar::durationText(90), "90 min");
    EXPECT_EQ(calendar::durationText(120), "2 h");
    EXPECT_EQ(calendar::durationText(60), "1 h");
    EXPECT_EQ(calendar::durationText(0), "0 min");
}

class CalendarDayAndTimeTest : public FrameworkTest {};

TEST_F(CalendarDayAndTimeTest, DayPartNamesTodayAndYesterdayOnly) {
    const QDate today(2024, 5, 15);
    // The expected texts are in English with the day before the month, so the default locale is
    // fixed for the test. It applies to the whole process and is set back at the end.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    EXPECT_EQ(calendar::formatDayAndTime(at(2024, 5, 15, 0, 5), today), "today, 00:05");
    EXPECT_EQ(calendar::formatDayAndTime(at(2024, 5, 14, 23, 50), today), "yesterday, 23:50");
    EXPECT_EQ(calendar::formatDayAndTime(at(2024, 5, 16, 9, 0), today), "16 May, 09:00");
    EXPECT_EQ(calendar::formatDayAndTime(at(2024, 5, 13, 9, 0), today), "13 May, 09:00");
    // The year is written only when it differs from that of `today`.
    EXPECT_EQ(calendar::formatDayAndTime(at(2023, 12, 31, 18, 30), today), "31 Dec 2023, 18:30");
    QLocale::setDefault(QLocale::system());
}

// Runs a test body in a time zone with a daylight-saving change, then restores the old one.
class BucharestTime : public ::testing::Test {
protected:
    void SetUp() override {
        // An unset variable comes back as a null array and an empty one as a non-null array.
        // `TearDown` relies on that difference to remove the variable instead of setting it to
        // nothing.
        m_old = qgetenv("TZ");
        qputenv("TZ", "Europe/Bucharest");
        // The C library keeps the zone it has read, so a new TZ value counts only after this call.
        // The restore needs it for the same reason.
        tzset();
    }
    void TearDown() override {
        if (m_old.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", m_old);
        tzset();
    }
    QByteArray m_old;
};

TEST_F(BucharestTime, DayStepsAreCalendarDaysAcrossClockChanges) {
    // Clocks go forward on 31 March 2024 and back on 27 October 2024.
    const QDateTime spring = QDate(2024, 3, 31).startOfDay();
    // These two lengths prove that the zone change took effect. Without a 23-hour and a 25-hour
    // day the checks below would pass without testing anything, so the test stops here.
    ASSERT_EQ(QDate(2024, 3, 31).startOfDay().secsTo(QDate(2024, 4, 1).startOfDay()), 23 * 3600);
    ASSERT_EQ(QDate(2024, 10, 27).startOfDay().secsTo(QDate(2024, 10, 28).startOfDay()), 25 * 3600);

    // A naive 24-hour step from the spring midnight lands at 01:00 of the next day, not midnight;
    // the calendar's steps never do.
    EXPECT_EQ(spring.addSecs(24 * 3600).time(), QTime(1, 0));
    // Sixty days from 20 March run to 18 May and cross the clock change. `20 + i` also passes the
    // end of March and April, so the overflow of days is tested together with it.
    for (int i = 0; i < 60; ++i) {
        const QDate d = calendar::dateFromFields(2024, 3, 20 + i);
        EXPECT_EQ(d.startOfDay().time(), QTime(0, 0));
        EXPECT_EQ(QDate(2024, 3, 20).daysTo(d), i);
    }

    // The autumn week and the spring month keep their Monday and 42 days.
    EXPECT_EQ(calendar::mondayOf(QDate(2024, 10, 27)), QDate(2024, 10, 21));
    EXPECT_EQ(calendar::mondayOf(QDate(2024, 10, 28)), QDate(2024, 10, 28));
    const QList<QDate> april = calendar::monthGrid(QDate(2024, 4, 10));
    EXPECT_EQ(april.first(), QDate(2024, 4, 1));
    for (int i = 1; i < april.size(); ++i) EXPECT_EQ(april[i - 1].daysTo(april[i]), 1);
    const QList<QDate> march = calendar::monthGrid(QDate(2024, 3, 31));
    EXPECT_EQ(march.first(), QDate(2024, 2, 26));
    // March 2024 starts on a Friday: 4 days before it plus its 31 fill exactly 35 cells, so the
    // month ends in the last cell of the fifth row.
    EXPECT_EQ(march[34], QDate(2024, 3, 31));
    EXPECT_EQ(march[35], QDate(2024, 4, 1));
    EXPECT_EQ(calendar::monthGridRows(QDate(2024, 3, 31)), 5);
}

// One column to lay out. Each expected `index` points into `spans` as given, while the expected
// list itself is in order of start, with longer entries first on equal starts.
struct LayoutCase {
    const char* name;
    QList<std::pair<QDateTime, QDateTime>> spans;  // start, end
    QList<CalendarPlaced> expected;                // index, start, end, hourHeight, col, cols
};

class CalendarLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(CalendarLayoutTest, PlacesEntries) {
    const LayoutCase& c = GetParam();
    CalendarEntries entries;
    for (int i = 0; i < c.spans.size(); ++i) {
        entries.append(CalendarEntryViewItem(QString::number(i), "t", c.spans[i].first, c.spans[i].second,
                                             CalendarSource::work, 0, {}, false, 0, {}));
    }
    // The hour height of 88 does not affect the placing; it is carried into each result for `rect`
    // to use.
    EXPECT_EQ(calendar::layOutColumn(entries, 88), c.expected);
}

const QDate kDay(2024, 5, 3);
QDateTime hm(int h, int m = 0) { return QDateTime(kDay, QTime(h, m)); }

// Times are minutes from midnight: 10:30 is 630. In the chain the third entry starts at 660, when
// the first ends, and takes column 0 again, but the second runs to 690 and ties all three into one
// cluster two columns wide. Entries that merely touch form separate clusters. Overlap is judged
// after short entries grow to 15 minutes, so 08:00 to 08:05 meets one starting at 08:10. Case
// names become part of the test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, CalendarLayoutTest,
    ::testing::Values(
        LayoutCase{"empty", {}, {}},
        LayoutCase{"overlapChain",
                   {{hm(10), hm(11)}, {hm(10, 30), hm(11, 30)}, {hm(11), hm(12)}},
                   {{0, 600, 660, 88, 0, 2}, {1, 630, 690, 88, 1, 2}, {2, 660, 720, 88, 0, 2}}},
        LayoutCase{"touchingEndsStartNewCluster",
                   {{hm(11), hm(12)}, {hm(10), hm(11)}},
                   {{1, 600, 660, 88, 0, 1}, {0, 660, 720, 88, 0, 1}}},
        LayoutCase{"equalStartsLongerFirst",
                   {{hm(9), hm(9, 30)}, {hm(9), hm(10, 30)}},
                   {{1, 540, 630, 88, 0, 2}, {0, 540, 570, 88, 1, 2}}},
        LayoutCase{"shortestIsFifteenMinutes", {{hm(8), hm(8, 5)}}, {{0, 480, 495, 88, 0, 1}}},
        LayoutCase{"fiveMinuteEntriesInARowOverlap",
                   {{hm(8), hm(8, 5)}, {hm(8, 10), hm(8, 12)}},
                   {{0, 480, 495, 88, 0, 2}, {1, 490, 505, 88, 1, 2}}},
        LayoutCase{"pastMidnightRunsToEndOfDay",
                   {{hm(22), QDateTime(kDay.addDays(1), QTime(2, 0))}},
                   {{0, 1320, 1440, 88, 0, 1}}},
        LayoutCase{
            "threeWideThenFreeColumnReused",
            {{hm(9), hm(12)}, {hm(9, 30), hm(10)}, {hm(9, 45), hm(10, 30)}, {hm(10), hm(11)}},
            {{0, 540, 720, 88, 0, 3}, {1, 570, 600, 88, 1, 3}, {2, 585, 630, 88, 2, 3}, {3, 600, 660, 88, 1, 3}}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// A block takes its share of the column and loses one pixel on every side. Column 1 of 2 in 100
// pixels starts at 50 + 1 and is 50 - 2 wide. The 18-pixel minimum applies after that loss.
TEST(CalendarBlockTest, BlocksSplitTheColumnAndKeepAMinimumHeight) {
    const qreal week = 88;
    const qreal day = 112;
    // Half of a 100-pixel column, 10:00 to 11:00 in week view.
    EXPECT_EQ((CalendarPlaced{0, 600, 660, week, 1, 2}.rect(100)), QRectF(51, 10 * week + 1, 48, week - 2));
    // A 15-minute block in week view: 22 - 2 = 20 pixels.
    EXPECT_EQ((CalendarPlaced{0, 480, 495, week, 0, 1}.rect(100)).height(), 20);
    // The same in a shorter grid would be 10 pixels: it is drawn 18 high.
    EXPECT_EQ((CalendarPlaced{0, 480, 495, 48, 0, 1}.rect(100)).height(), 18);
    // Day view: 90 minutes are 168 - 2 pixels.
    EXPECT_EQ((CalendarPlaced{0, 600, 690, day, 0, 1}.rect(300)), QRectF(1, 10 * day + 1, 298, 166));
}

TEST(CalendarBlockTest, GridOpensAnHourBeforeNowButNotBelowSeven) {
    // Only the full hour counts: 05:40 gives 5 - 1 = 4 hours. 16:00 would give 15 and is held at
    // 7, and 00:30 would give -1 and is held at 0.
    EXPECT_EQ(calendar::initialScrollOffset(QTime(5, 40), 88), 4 * 88);
    EXPECT_EQ(calendar::initialScrollOffset(QTime(16, 0), 112), 7 * 112);
    EXPECT_EQ(calendar::initialScrollOffset(QTime(0, 30), 88), 0);
    // The line does use the minutes, 13:30 being 13.5 hours, and sits one pixel higher than that
    // point.
    EXPECT_EQ(calendar::nowLineTop(QTime(13, 30), 88), 13.5 * 88 - 1);
}
