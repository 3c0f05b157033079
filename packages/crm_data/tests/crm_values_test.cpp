/*
 * Pins how loosely typed CRM values are turned into whole numbers, trimmed texts, dates and
 * decimals, mostly through tables of input and expected result. The integer, text and date readers
 * answer nullopt for what they cannot read, while decimalOf answers 0. The date checks run under a
 * chosen time zone because their results are local times, and they also hold lenientDate and
 * taskDate to the same answer for the same text.
 */
#include <gtest/gtest.h>

#include "crm_data/crm_values.h"
#include "testing/time_zone.h"

using common::DateTime;
using common::Json;
using crm_data::lenientDate;
using crm_data::lenientInt;
using crm_data::lenientString;
using crm_data::taskDate;

namespace {

// Numbers are cut toward zero, so 42.9 gives 42 and -3.9 gives -3. Texts are stricter: blanks
// around them, a sign and a hexadecimal prefix are accepted, but "42.0" is refused although the
// number 42.9 is not. Values beyond 64 signed bits give none and do not wrap around.
TEST(CrmValues, WholeNumbersFromNumbersAndTexts) {
    const struct {
        Json value;
        // None and zero are different results: -0.5 reads as 0, while an empty text reads as none.
        std::optional<qint64> read;
    } cases[] = {
        {42, 42},
        {42.9, 42},
        {-0.5, 0},
        {-3.9, -3},
        {"42", 42},
        {" 42 ", 42},
        {"\u00a042\ufeff", 42},  // Unicode blanks and the byte-order mark
        {"+42", 42},
        {"-42", -42},
        {"0x1A", 26},
        {"0X1a", 26},
        {"-0x1A", -26},
        {"9223372036854775807", std::numeric_limits<qint64>::max()},
        {"-9223372036854775808", std::numeric_limits<qint64>::min()},
        {"9223372036854775808", std::nullopt},  // one above the largest
        {Json(18446744073709551615ull), std::nullopt},
        {1e19, std::nullopt},
        {"42.0", std::nullopt},
        {"1e3", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"0x", std::nullopt},
        {"abc", std::nullopt},
        {"4 2", std::nullopt},
        {"\u0664\u0662", std::nullopt},  // Arabic-Indic digits are no digits here
        {true, std::nullopt},
        {nullptr, std::nullopt},
        {Json::array({1}), std::nullopt},
        {Json{{"id", 1}}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(lenientInt(c.value), c.read) << c.value.dump();
}

// A number keeps its JSON spelling, so 2.0 becomes "2.0" and 17 becomes "17". A text that is blank
// after trimming counts as none, yet false is a value and becomes "false".
TEST(CrmValues, TrimmedTextsOfAnyValue) {
    const struct {
        Json value;
        std::optional<QString> read;
    } cases[] = {
        {"  Acme  ", "Acme"},
        {"\u2003Acme\ufeff", "Acme"},
        {"   ", std::nullopt},
        {"", std::nullopt},
        {17, "17"},
        {2.0, "2.0"},
        {1500.0, "1500.0"},
        {1e-7, "1e-7"},
        {1e21, "1e+21"},
        {false, "false"},
        {nullptr, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(lenientString(c.value), c.read) << c.value.dump();
}

// Each text under UTC and under a zone with daylight saving, on both sides
// of its change on 31 March 2024 (03:00 local becomes 04:00).
TEST(CrmValues, DatesInLocalTime) {
    // Offsets are taken off to reach UTC: 10:20:30,5 at -01:30 is 11:50:30.500, and 10:20:30 at
    // +02:00 is 08:20:30. Fraction digits past the sixth are dropped, so .1234567 gives 123 ms and
    // 456 µs.
    const struct {
        Json value;
        // The moment in UTC, or none; `local` when the text named no zone.
        std::optional<DateTime> utc;
        // When set, `utc` merely carries the clock fields. "2024-03-05 10:20" means 10:20 on the
        // local clock, which in Bucharest is 08:20 UTC.
        bool local;
    } cases[] = {
        {"2024-03-05", DateTime::utc(2024, 3, 5), true},
        {"2024-03-05T10:20:30Z", DateTime::utc(2024, 3, 5, 10, 20, 30), false},
        {"2024-03-05 10:20", DateTime::utc(2024, 3, 5, 10, 20), true},
        {"2024-03-05T10:20:30.1234567+02:00", DateTime::utc(2024, 3, 5, 8, 20, 30, 123, 456), false},
        {"2024-03-05T102030,5-0130", DateTime::utc(2024, 3, 5, 11, 50, 30, 500), false},
        {"2024-0305", DateTime::utc(2024, 3, 5), true},
        {"20240305T1020", DateTime::utc(2024, 3, 5, 10, 20), true},
        {"2024-03-31T00:30:00Z", DateTime::utc(2024, 3, 31, 0, 30), false},  // 02:30 in Bucharest
        {"2024-03-31T01:30:00Z", DateTime::utc(2024, 3, 31, 1, 30), false},  // 04:30 in Bucharest
        {"2024-03-31T02:30:00", DateTime::utc(2024, 3, 31, 2, 30), true},
        {"2024-03-31T05:00:00", DateTime::utc(2024, 3, 31, 5), true},
        {"2024-03-05t10:20", std::nullopt, false},
        {"2024-03-05T10:20:30z ", std::nullopt, false},
        {"05.03.2024", std::nullopt, false},
        {" 2024-03-05", std::nullopt, false},
        {"2024-03-05Z", std::nullopt, false},  // a zone only after a time
        {"", std::nullopt, false},
        {2024, std::nullopt, false},
        {20240305, DateTime::utc(2024, 3, 5), true},  // eight digits read as a day
        {true, std::nullopt, false},
        {nullptr, std::nullopt, false},
    };
    for (const char* zone : {"UTC", "Europe/Bucharest"}) {
        // Set before the dates are read or built, since both the reader and the expected value use
        // the current local zone.
        testing_support::TimeZoneScope scope(zone);
        for (const auto& c : cases) {
            const auto read = lenientDate(c.value);
            // Stopping on a mismatch, and skipping the rows without a date, is what allows c.utc
            // to be dereferenced below.
            ASSERT_EQ(read.has_value(), c.utc.has_value()) << zone << ' ' << c.value.dump();
            if (!read) continue;
            // The result is a local time even when the text ended in Z.
            EXPECT_FALSE(read->isUtc()) << c.value.dump();
            const DateTime& u = *c.utc;
            // A text without a zone names its fields in local time.
            const DateTime expected = c.local ? DateTime::local(u.year(), u.month(), u.day(), u.hour(), u.minute(),
                                                                u.second(), u.millisecond(), u.microsecond())
                                              : u.toLocal();
            EXPECT_EQ(*read, expected) << zone << ' ' << c.value.dump();
            // taskDate takes a text, so the rows with numbers, booleans and null are not passed to
            // it.
            if (c.value.is_string())
                EXPECT_EQ(taskDate(QString::fromStdString(c.value.get<std::string>())), read) << c.value.dump();
        }
    }
}

// A missing text and an unreadable one give the same answer, so a caller cannot tell them apart.
TEST(CrmValues, TheTaskDateReaderTakesTextsOrNone) {
    EXPECT_EQ(taskDate(std::nullopt), std::nullopt);
    EXPECT_EQ(taskDate(QStringLiteral("not a date")), std::nullopt);
    EXPECT_EQ(taskDate(QStringLiteral("2024-03-05T10:20:30Z")), DateTime::utc(2024, 3, 5, 10, 20, 30).toLocal());
}

// Blank, unreadable and missing texts all read as 0, the same as a real zero. Spellings that
// strtod would accept, such as "inf" and "0x10", are 0 here too, although lenientInt does read
// hexadecimal.
TEST(CrmValues, DecimalTexts) {
    const struct {
        std::optional<QString> text;
        double read;
    } cases[] = {
        {" 25.50 ", 25.5}, {"1.5", 1.5}, {"-2", -2},  {"1e3", 1000},     {"", 0},
        {"abc", 0},        {"inf", 0},   {"0x10", 0}, {std::nullopt, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(crm_data::decimalOf(c.text), c.read) << c.text.value_or("none").toStdString();
}

}  // namespace
