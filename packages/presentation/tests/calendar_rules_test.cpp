// The calendar's rules as tables: overlapping blocks and their geometry in
// the desktop grid, how many entries a month cell lists, the new meeting's
// start, labels and guest addresses, and the unread card's day words.
#include <gtest/gtest.h>

#include "presentation/calendar/calendar_month_view_widget.h"
#include "presentation/calendar/calendar_time_grid_widget.h"
#include "presentation/calendar/new_meeting_rules.h"
#include "presentation/calendar/unread_meetings_list.h"
#include "presentation/tasks/task_view_item.h"
#include "shared/calendar/calendar_time_grid_layout.h"
#include "shared/framework/translations.h"
#include "tasks_fixture.h"

namespace {

using namespace presentation;
using shared::CalendarEntryViewItem;
using M = DesktopGridMetrics;

// The title doubles as the id. endDayOffset moves the end to a later date: 23:00 to 1:00 with
// offset 1 ends on 13 March, while an end before the start with offset 0 gives a negative length.
CalendarEntryViewItem timed(const QString& title, QTime from, QTime to, int endDayOffset = 0) {
    const QDate day(2025, 3, 12);
    CalendarEntryViewItem e;
    e.id = title;
    e.title = title;
    e.startsAt = QDateTime(day, from);
    e.endsAt = QDateTime(day.addDays(endDayOffset), to);
    return e;
}

// Names the entry by title instead of by index, so that an expected layout can be read without
// counting the input; the defaulted equality lets whole lists be compared.
struct Placed {
    QString title;
    int column;
    int columns;
    bool operator==(const Placed&) const = default;
};

// GoogleTest finds this by argument type and prints a failed placement as, for example, "b 1/2":
// the second of two columns.
void PrintTo(const Placed& p, std::ostream* os) { *os << p.title.toStdString() << " " << p.column << "/" << p.columns; }

// In the chain, a (9:00 to 10:00) overlaps b (9:30 to 10:30) and b overlaps c (10:00 to 11:00), so
// the three form one group although a and c only touch. Column 0 is free again at 10:00, so c goes
// there and the group needs two columns, not three.
TEST(CalendarRules, OverlappingEntriesShareTheColumnAndTheBlocksUseTheDesktopGeometry) {
    const struct {
        const char* name;
        QList<CalendarEntryViewItem> entries;
        QList<Placed> placed;
    } cases[] = {
        {"touching entries fall into separate groups",
         {timed("a", QTime(9, 0), QTime(10, 0)), timed("b", QTime(10, 0), QTime(11, 0))},
         {{"a", 0, 1}, {"b", 0, 1}}},
        {"a chain of three takes two columns, the third back in the first",
         {timed("c", QTime(10, 0), QTime(11, 0)), timed("a", QTime(9, 0), QTime(10, 0)),
          timed("b", QTime(9, 30), QTime(10, 30))},
         {{"a", 0, 2}, {"b", 1, 2}, {"c", 0, 2}}},
        {"the longer of two with the same start comes first",
         {timed("short", QTime(9, 0), QTime(9, 30)), timed("long", QTime(9, 0), QTime(11, 0))},
         {{"long", 0, 2}, {"short", 1, 2}}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        QList<Placed> got;
        // index points into the entries as given, while the results come in layout order;
        // comparing the lists therefore checks the sorting as well.
        for (const auto& p : shared::calendar::layOutColumn(k.entries, M::kHourHeight))
            got << Placed{k.entries[p.index].title, p.col, p.cols};
        EXPECT_EQ(got, k.placed);
    }

    // The expected numbers follow from 52 per hour with an inset of 2 at the sides and 1 above and
    // below: an hour is 52 - 2 = 50 high and 200 - 4 = 196 wide. Fifteen minutes would be 13 - 2 =
    // 11 high, so the minimum of 22 applies.
    const shared::calendar::BlockGeometry g = M::geometry().block;
    const struct {
        const char* name;
        CalendarEntryViewItem entry;
        QRectF rect;  // in a column 200 wide
    } blocks[] = {
        {"an hour from 9", timed("h", QTime(9, 0), QTime(10, 0)), QRectF(2, 9 * 52 + 1, 196, 50)},
        {"five minutes are laid out as fifteen and drawn 22 high", timed("f", QTime(8, 0), QTime(8, 5)),
         QRectF(2, 8 * 52 + 1, 196, 22)},
        {"an end before the start counts as fifteen minutes", timed("r", QTime(8, 0), QTime(7, 0)),
         QRectF(2, 8 * 52 + 1, 196, 22)},
        {"into the next day runs to the bottom", timed("n", QTime(23, 0), QTime(1, 0), 1),
         QRectF(2, 23 * 52 + 1, 196, 50)},
    };
    for (const auto& b : blocks) {
        SCOPED_TRACE(b.name);
        // Each block is laid out alone, so it gets the full column width.
        const auto placed = shared::calendar::layOutColumn({b.entry}, M::kHourHeight);
        ASSERT_EQ(placed.size(), 1);
        EXPECT_EQ(placed[0].rect(200, g), b.rect);
    }
    // Half-width blocks of a two-column group.
    const auto pair = shared::calendar::layOutColumn(
        {timed("a", QTime(9, 0), QTime(10, 0)), timed("b", QTime(9, 30), QTime(10, 30))}, M::kHourHeight);
    // Two columns of 100 each: the second starts at 100 + 2 = 102 and is 100 - 4 = 96 wide, and
    // 9:30 is 9.5 hours down.
    EXPECT_EQ(pair[1].rect(200, g), QRectF(102, 9.5 * 52 + 1, 96, 50));
}

// A line takes 22 and comes after the first 30. With room for three lines, three entries fit
// exactly; a fourth makes the link take one line, leaving two. Room for 200 lines is capped at 99,
// and the link takes one of those, which gives 98.
TEST(CalendarRules, AMonthCellListsWhatFitsAndGivesALineToTheLink) {
    const struct {
        const char* name;
        qreal inner;
        int entries;
        MonthCellFit fit;
    } cases[] = {
        {"room for three, three entries", 30 + 3 * 22, 3, {3, false}},
        {"room for three, four entries", 30 + 3 * 22, 4, {2, true}},
        {"room for no line shows only the link", 40, 2, {0, true}},
        {"an empty day", 40, 0, {0, false}},
        {"never more than 99", 30 + 200 * 22, 150, {98, true}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(CalendarMonthViewWidget::fit(k.inner, k.entries), k.fit);
    }
}

class MeetingRulesTest : public ::testing::Test {
protected:
    // The labels and day words are translated, so the English texts expected below depend on this
    // locale.
    void SetUp() override { shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en")); }
    // Clears the clock a test has set, so that its fixed time does not reach the next test.
    void TearDown() override { TaskClock::set({}); }
};

TEST_F(MeetingRulesTest, TheDefaultStartIsTheNextWholeHourTodayElseTenOclock) {
    const QDate today(2025, 3, 12);
    const struct {
        const char* name;
        QDate cursor;
        QTime now;
        QDateTime start;
    } cases[] = {
        {"today at 14:20", today, QTime(14, 20), QDateTime(today, QTime(15, 0))},
        {"today at 23:40 is tomorrow at midnight", today, QTime(23, 40), QDateTime(today.addDays(1), QTime(0, 0))},
        {"another day", today.addDays(5), QTime(14, 20), QDateTime(today.addDays(5), QTime(10, 0))},
        {"a day in the past", today.addDays(-2), QTime(8, 0), QDateTime(today.addDays(-2), QTime(10, 0))},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // Now lies on 12 March in each case, so the cursor's date decides between the next whole
        // hour and 10:00.
        EXPECT_EQ(NewMeetingRules::defaultStart(k.cursor, QDateTime(today, k.now)), k.start);
    }
}

TEST_F(MeetingRulesTest, LabelsOfLengthsRemindersAndRepeats) {
    // The repeat labels take their words from this date: 12 March 2025 is a Wednesday and the 12th
    // of its month.
    const QDateTime wednesday(QDate(2025, 3, 12), QTime(10, 0));
    const struct {
        QString got;
        QString expected;
    } cases[] = {
        {NewMeetingRules::durationLabel(15), "15 min"},
        {NewMeetingRules::durationLabel(60), "1 h"},
        {NewMeetingRules::durationLabel(90), "1.5 h"},
        {NewMeetingRules::reminderLabel(0), "No reminder"},
        {NewMeetingRules::reminderLabel(10), "10 minutes before"},
        {NewMeetingRules::reminderLabel(60), "1 hour before"},
        {NewMeetingRules::reminderLabel(1440), "1 day before"},
        {NewMeetingRules::repeatLabel(MeetingRepeat::weekly, wednesday), "Weekly on Wednesday"},
        {NewMeetingRules::repeatLabel(MeetingRepeat::monthly, wednesday), "Monthly on day 12"},
        {NewMeetingRules::repeatValue(MeetingRepeat::everyTwoWeeks), "biweekly"},
        {NewMeetingRules::repeatValue(MeetingRepeat::weekdays), "weekdays"},
    };
    for (const auto& k : cases) EXPECT_EQ(k.got, k.expected);
}

// Blanks around the address are dropped before matching, but blanks inside count: an address
// followed by more text is refused, and a blank in the local part passes only within quotes. A
// last domain label of one letter is refused too.
TEST_F(MeetingRulesTest, GuestAddressesMatchTheWholePattern) {
    const struct {
        const char* address;
        bool accepted;
    } cases[] = {
        {"ana@example.com", true},   {"  ana.p@mail.example.co  ", true},
        {"ana@[192.168.0.1]", true}, {"\"ana p\"@example.com", true},
        {"ana@example", false},      {"an a@example.com", false},
        {"@example.com", false},     {"ana@example.c", false},
        {"ana@exa_mple.com", false}, {"ana@example.com trailing", false},
        {"ana@@example.com", false},
    };
    for (const auto& k : cases)
        EXPECT_EQ(NewMeetingRules::isGuestAddress(QString::fromUtf8(k.address)), k.accepted) << k.address;
}

// Repeated blanks do not produce empty words, and a third word is ignored: "  ana   maria popescu
// " gives A and M.
TEST_F(MeetingRulesTest, AvatarsShowTwoInitialsInAColourOfTheirName) {
    EXPECT_EQ(NewMeetingRules::initials("  ana   maria popescu "), "AM");
    EXPECT_EQ(NewMeetingRules::initials("lee"), "L");
    EXPECT_EQ(NewMeetingRules::avatarColor("Ana Maria"), NewMeetingRules::avatarColor("Ana Maria"));
    // Compared as raw ARGB values, hence the opaque FF in front of each colour.
    const QList<QRgb> palette{0xFF0F766E, 0xFFB54708, 0xFFDB2777, 0xFF2F6FED, 0xFF7C3AED};
    EXPECT_TRUE(palette.contains(NewMeetingRules::avatarColor("Lee Moran").rgba()));
}

// From 0:30 on the 30th to 0:10 on the 31st only 22 hours 40 minutes pass, because the clock skips
// an hour. Counting in units of 24 hours would call that today; counting dates gives tomorrow.
TEST_F(MeetingRulesTest, TheDayWordCountsCalendarDaysAlsoOverAShortNight) {
    // Set before the first QDateTime is built, since the local times below are resolved in this
    // zone.
    tasks_test::TimeZoneScope zone("Europe/Bucharest");
    // 30 March 2025 has 23 hours in Bucharest.
    TaskClock::set([] { return QDateTime(QDate(2025, 3, 30), QTime(0, 30)); });
    const struct {
        QDateTime start;
        const char* word;
    } cases[] = {
        {QDateTime(QDate(2025, 3, 30), QTime(23, 30)), "Today"},
        {QDateTime(QDate(2025, 3, 31), QTime(0, 10)), "Tomorrow"},
        {QDateTime(QDate(2025, 3, 29), QTime(9, 0)), "Yesterday"},
        {QDateTime(QDate(2025, 4, 2), QTime(9, 0)), "Wed 2 Apr"},
    };
    for (const auto& k : cases) EXPECT_EQ(UnreadMeetingsList::dayWord(k.start), k.word) << k.word;
    EXPECT_EQ(UnreadMeetingsList::countText(0), QString());
    EXPECT_EQ(UnreadMeetingsList::countText(5), "5");
    EXPECT_EQ(UnreadMeetingsList::countText(99), "99");
    // Numbers up to 99 appear as they are; the cap replaces larger ones.
    EXPECT_EQ(UnreadMeetingsList::countText(150), "99+");
}

}  // namespace
