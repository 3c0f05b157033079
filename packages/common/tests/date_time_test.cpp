/*
 * Checks how DateTime reads, writes and normalises its fields, and the text conversions built on
 * it. Where a second source for the right answer exists, the tests compare with it: a regular
 * expression for the ISO forms, QDateTime for calendar days and local zones. Tests that need a
 * certain zone set TZ and then call tzset, which affects the whole process.
 */
#include <gtest/gtest.h>

#include <ctime>

#include <QRegularExpression>

#include "common/parser.h"

using namespace common;
namespace F = common::FormatDateTimeExtension;
namespace D = common::DateTimeExtension;
namespace S = common::EmptyNullStringExtension;

namespace {
// Runs the test body in a time zone with daylight-saving changes.
class BerlinTime : public ::testing::Test {
protected:
    void SetUp() override {
        m_previous = qgetenv("TZ");
        qputenv("TZ", "Europe/Berlin");
        // Makes the C library read the changed variable again.
        tzset();
    }
    void TearDown() override {
        // An empty array also stands for a variable that was not set. Putting back an empty TZ
        // would mean UTC instead of the system's zone, so it is removed.
        if (m_previous.isEmpty())
            qunsetenv("TZ");
        else
            qputenv("TZ", m_previous);
        tzset();
    }

private:
    QByteArray m_previous;
};
}  // namespace

TEST(DateTime, ReadsAndWritesIsoKeepingMicroseconds) {
    const struct {
        const char* in;
        const char* out;
        bool utc;
    } cases[] = {
        {"2024-03-05T10:00:00Z", "2024-03-05T10:00:00.000Z", true},
        {"2024-03-05T10:00:00.123456Z", "2024-03-05T10:00:00.123456Z", true},
        {"2024-03-05T10:00:00.5Z", "2024-03-05T10:00:00.500Z", true},
        {"2024-03-05T12:30:00+02:30", "2024-03-05T10:00:00.000Z", true},
        {"2024-03-05 10:00:00.000001", "2024-03-05T10:00:00.000001", false},
        {"2024-03-05", "2024-03-05T00:00:00.000", false},
    };
    // The fraction is written with three digits, or with six when there are microseconds below the
    // millisecond: .5 becomes .500. An offset is converted to UTC, so 12:30 at +02:30 becomes
    // 10:00Z; a text without a zone stays local and gets no Z.
    for (const auto& c : cases) {
        const auto parsed = DateTime::tryParse(QString::fromLatin1(c.in));
        ASSERT_TRUE(parsed) << c.in;
        EXPECT_EQ(parsed->isUtc(), c.utc) << c.in;
        EXPECT_EQ(parsed->toIso8601String(), c.out) << c.in;
        // Reading what was written gives the same moment.
        EXPECT_EQ(DateTime::tryParse(parsed->toIso8601String()), parsed) << c.in;
    }
    EXPECT_EQ(DateTime::tryParse(u"today"), std::nullopt);
    // Years a DateTime cannot count are no dates.
    EXPECT_EQ(DateTime::tryParse(u"999999-99-90"), std::nullopt);
    EXPECT_EQ(DateTime::tryParse(u"-999999-01-01"), std::nullopt);
    EXPECT_TRUE(DateTime::tryParse(u"+275760-01-01"));
    EXPECT_EQ(DateTime::tryParse(u"2024-03-05T"), std::nullopt);
    // 6 milliseconds and 7 microseconds make the fraction 006007.
    EXPECT_EQ(F::formatToUtcIso(DateTime::utc(2024, 1, 2, 3, 4, 5, 6, 7)), "2024-01-02T03:04:05.006007Z");
}

// The ISO-8601 forms tryParse accepts, as one regular expression: the hand
// reader must accept exactly these and read the same fields.
TEST(DateTime, ReadsExactlyTheIsoForms) {
    // Group 1 is the year with its sign, 2 to 7 are month to fraction, 8 is the whole zone and 9
    // to 11 its sign, hours and minutes. The year takes as many digits as it can, up to six:
    // 2024030512 is year 202403, month 05, day 12, while 20240305 only fits with a year of four.
    static const QRegularExpression forms(
        QStringLiteral(R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d)(?:[ T](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?)"
                       R"(( ?[zZ]| ?([-+])(\d\d)(?::?(\d\d))?)?)?$)"));
    const char* texts[] = {
        "2024-03-05",
        "20240305",
        "2024-0305",
        "202403-05",
        "2024030512",
        "+002024-03-05",
        "-2024-03-05",
        "2024-03-05T10",
        "2024-03-05 10",
        "2024-03-05T1020",
        "2024-03-05T10:20",
        "2024-03-05T10:2",
        "2024-03-05T10:20:30",
        "2024-03-05T102030",
        "2024-03-05T10:2030",
        "2024-03-05T10:20:30.1",
        "2024-03-05T10:20:30,123456789",
        "2024-03-05T10:20:30.",
        "2024-03-05T10:20.5",
        "2024-03-05T10Z",
        "2024-03-05T10:20z",
        "2024-03-05T10:20 Z",
        "2024-03-05T10:20 ",
        "2024-03-05T10:20+02",
        "2024-03-05T10:20-0230",
        "2024-03-05T10:20:30.5 -02:30",
        "2024-03-05T10:20+2",
        "2024-03-05T10:20+02:3",
        "2024-03-05Z",
        "2024-03-05T",
        "2024-3-05",
        " 2024-03-05",
        "2024-03-05 ",
        "2024-13-40T25:61:61",
        "today",
        "",
        "+",
        "12345",
        "2024-03-05T10:20:30Zx",
        "2024-03-05t10:20",
        "٢٠٢٤-03-05",
    };
    for (const char* text : texts) {
        const QString s = QString::fromUtf8(text);
        const auto m = forms.match(s);
        const auto parsed = DateTime::tryParse(s);
        // Matching the form is not enough; the size of the year must be within the limit too.
        ASSERT_EQ(parsed.has_value(), m.hasMatch() && std::abs(m.capturedView(1).toLongLong()) <= 271'821) << text;
        if (!parsed) continue;
        const auto number = [&](int group) {
            // Groups that took no part in the match are empty and count as 0.
            return m.capturedView(group).isEmpty() ? 0 : m.capturedView(group).toInt();
        };
        // Filled or cut to six digits, then split into milliseconds and microseconds: 1 gives 100
        // and 0, and 123456789 gives 123 and 456.
        const QString fraction = m.captured(7).left(6).leftJustified(6, u'0');
        const bool zone = !m.capturedView(8).isEmpty();
        const int sign = m.capturedView(9) == u"-" ? -1 : 1;
        const int offset = m.capturedView(9).isEmpty() ? 0 : sign * (number(10) * 60 + number(11));
        // The offset is taken from the minutes and left to roll over: 10:20-0230 gives 20 + 150 =
        // 170 minutes after 10:00, which is 12:50 UTC. Fields out of range roll over as well, so
        // 2024-13-40T25:61:61 is read and not refused.
        const DateTime expected = zone ? DateTime::utc(number(1), number(2), number(3), number(4), number(5) - offset,
                                                       number(6), fraction.left(3).toInt(), fraction.mid(3).toInt())
                                       : DateTime::local(number(1), number(2), number(3), number(4), number(5),
                                                         number(6), fraction.left(3).toInt(), fraction.mid(3).toInt());
        EXPECT_EQ(*parsed, expected) << text;
    }
}

TEST(DateTime, UtcFieldsCountTheDaysOfTheCalendar) {
    // Covers both sides of the leap year rule: 1900 and 2100 have no 29 February, 1600 and 2000
    // do. Years before 1970 give negative counts.
    for (int year : {1, 4, 100, 399, 400, 1600, 1899, 1900, 1969, 1970, 2000, 2023, 2024, 2100, 9999})
        for (int month = 1; month <= 12; ++month)
            for (int day : {1, 15, 28}) {
                const QDateTime expected(QDate(year, month, day), QTime(13, 14, 15, 16), Qt::UTC);
                // QDateTime counts whole milliseconds, so the 17 microseconds are added by hand.
                EXPECT_EQ(DateTime::utc(year, month, day, 13, 14, 15, 16, 17).microsecondsSinceEpoch(),
                          expected.toMSecsSinceEpoch() * 1000 + 17)
                    << year << '-' << month << '-' << day;
            }
    EXPECT_EQ(DateTime::utc(2024, 2, 29).date(), QDate(2024, 2, 29));
    EXPECT_EQ(DateTime::utc(2023, 2, 29).date(), QDate(2023, 3, 1));
    EXPECT_EQ(DateTime::utc(1970).microsecondsSinceEpoch(), 0);
}

// Local fields give the moment QDateTime gives them, near the changes of
// the offset and far from them, in zones on both sides of UTC.
TEST(DateTime, LocalFieldsAreTheMomentsOfTheZone) {
    // Lord Howe shifts its clocks by half an hour, the other two zones with changes by a full one.
    for (const char* zone : {"Europe/Bucharest", "America/New_York", "Australia/Lord_Howe", "UTC"}) {
        const QByteArray previous = qgetenv("TZ");
        qputenv("TZ", zone);
        tzset();
        // Steps of three days still meet a change: day 91 of 2024 is 31 March, when Bucharest
        // skips the hour from 3:00 to 4:00.
        for (int year : {1970, 2023, 2024, 2025})
            for (int dayOfYear = 1; dayOfYear <= 365; dayOfYear += 3)
                for (int hour : {0, 1, 2, 3, 4, 12, 23}) {
                    const QDate date = QDate(year, 1, 1).addDays(dayOfYear - 1);
                    for (int minute : {0, 30}) {
                        const QDateTime expected(date, QTime(hour, minute), Qt::LocalTime);
                        const DateTime local = DateTime::local(date.year(), date.month(), date.day(), hour, minute);
                        ASSERT_EQ(local.millisecondsSinceEpoch(), expected.toMSecsSinceEpoch())
                            << zone << ' ' << date.toString(Qt::ISODate).toStdString() << ' ' << hour << ':' << minute;
                    }
                }
        qputenv("TZ", previous);
        tzset();
    }
}

TEST(DateTime, FieldConstructorsNormaliseOverflow) {
    EXPECT_EQ(DateTime::local(2024, 13, 1).date(), QDate(2025, 1, 1));
    // Day 0 is the day before the first, here 29 February of a leap year.
    EXPECT_EQ(DateTime::local(2024, 3, 0).date(), QDate(2024, 2, 29));
    EXPECT_EQ(DateTime::utc(2024, 1, 31, 24).date(), QDate(2024, 2, 1));
    // One microsecond less than midnight borrows through every field up to the year.
    EXPECT_EQ(DateTime::utc(2024, 1, 1, 0, 0, 0, 0, -1).toIso8601String(), "2023-12-31T23:59:59.999999Z");
}

TEST(Conversions, DatesToTexts) {
    const auto march5 = DateTime::local(2024, 3, 5, 14, 7);
    EXPECT_EQ(F::formatToString(march5), "5/3/2024");
    EXPECT_EQ(F::formatToCustom(march5), "2024-3-5");
    EXPECT_EQ(F::formatToString(std::nullopt), std::nullopt);
    // Needs an English default locale for the month's name. formatHourOnly below follows the date
    // locale instead, which is en_US unless set.
    EXPECT_EQ(F::formatToDisplay(DateTime::local(2024, 1, 5, 14, 7)), "Jan 5, 2024 - 14:07");
    EXPECT_EQ(F::formatHourOnly(march5), "2:07 PM");
    EXPECT_TRUE(F::isSameDate(DateTime::local(2024, 3, 5, 8), DateTime::local(2024, 3, 5, 23)));
    EXPECT_FALSE(F::isSameDate(DateTime::local(2024, 3, 5, 8), DateTime::local(2024, 3, 6, 8)));
    EXPECT_FALSE(F::isSameDate(std::nullopt, march5));
    EXPECT_EQ(F::orNow(march5), march5);
}

TEST(Conversions, RelativeTime) {
    // Passed in, so that the results do not depend on when the test runs. 23:59 on the 4th is only
    // 12 hours and 1 minute earlier, yet it reads as yesterday, because dates are compared and not
    // hours.
    const auto now = DateTime::local(2024, 1, 5, 12, 0);
    const struct {
        DateTime time;
        const char* text;
    } cases[] = {
        {DateTime::local(2024, 1, 5, 9, 5), "09:05"},
        {DateTime::local(2024, 1, 4, 23, 59), "yesterday"},
        {DateTime::local(2024, 1, 3, 10, 0), "3/1/2024"},
        {DateTime::local(2024, 1, 6, 10, 0), "6/1/2024"},
    };
    for (const auto& c : cases) EXPECT_EQ(F::formatRelativeTime(c.time, now), c.text);
}

TEST_F(BerlinTime, RelativeTimeCountsCalendarDaysAcrossDaylightSaving) {
    // The night to 1 April 2024 is one day later, although the local
    // midnights lie only 23 hours apart after the clocks went forward.
    const auto now = DateTime::local(2024, 4, 1, 9, 0);
    EXPECT_EQ(F::formatRelativeTime(DateTime::local(2024, 3, 31, 10, 0), now), "yesterday");
    // 27 October 2024 has 25 hours in Berlin, so these times lie 25 hours and 20 minutes apart and
    // still count as one day.
    const auto autumn = DateTime::local(2024, 10, 28, 0, 30);
    EXPECT_EQ(F::formatRelativeTime(DateTime::local(2024, 10, 27, 0, 10), autumn), "yesterday");
}

TEST(Conversions, TextsToDates) {
    const auto local = D::toDateTime(QString("2024-03-05"));
    ASSERT_TRUE(local);
    EXPECT_FALSE(local->isUtc());
    EXPECT_EQ(local->date(), QDate(2024, 3, 5));
    EXPECT_EQ(local->hour(), 0);

    const auto utc = D::toDateTime(QString("2024-03-05T10:00:00Z"));
    ASSERT_TRUE(utc);
    EXPECT_TRUE(utc->isUtc());
    // tryParse refuses single digits, so this one goes through the pattern in toDateTime and comes
    // out local.
    EXPECT_EQ(D::toDateTime(QString("2024-3-5")), DateTime::local(2024, 3, 5));
    EXPECT_EQ(D::toDateTime(QString("today")), std::nullopt);
    EXPECT_EQ(D::toDateTime(std::nullopt), std::nullopt);

    const auto asLocal = D::toLocalDateTime(QString("2024-03-05T10:00:00Z"));
    ASSERT_TRUE(asLocal);
    EXPECT_FALSE(asLocal->isUtc());
    // Compared as moments, since the local hour depends on the zone the test runs in.
    EXPECT_TRUE(asLocal->isAtSameMomentAs(*utc));
}

TEST(Conversions, EmptyTextsAndIntegers) {
    EXPECT_EQ(S::nullOrEmpty(QString(""), QString("fallback")), "fallback");
    // With neither a text nor a default, the result is the empty text.
    EXPECT_EQ(S::nullOrEmpty(std::nullopt), "");
    EXPECT_EQ(S::nullOrEmpty(QString("x"), QString("fallback")), "x");
    EXPECT_TRUE(S::notNullEmpty(QString(" ")));
    EXPECT_FALSE(S::notNullEmpty(QString("")));
    EXPECT_FALSE(S::notNullEmpty(std::nullopt));
    EXPECT_EQ(EmptyIntExtension::orEmpty(std::nullopt), "");
    EXPECT_EQ(EmptyIntExtension::orEmpty(42), "42");
}
