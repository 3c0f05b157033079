/*
 * Turns dates, optional texts and optional integers into display texts, and reads dates from text.
 * Absent input gives an absent, empty or false result, except in orNow, which takes the current
 * time instead. The only state kept here is the name of the date locale, which formatHourOnly
 * reads.
 */
#include "common/parser.h"

#include <QLocale>
#include <QRegularExpression>

namespace common {

namespace {

// Handed out by reference, so the setter assigns to the same string that the getter copies.
QString& defaultLocaleName() {
    static QString name = QStringLiteral("en_US");  // process-wide: the one date locale of the program
    return name;
}

// Fills with zeros on the left: 7 gives 07, and 14 stays as it is.
QString twoDigits(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

}  // namespace

QString defaultDateLocale() { return defaultLocaleName(); }
void setDefaultDateLocale(const QString& locale) { defaultLocaleName() = locale; }

namespace FormatDateTimeExtension {

bool isSameDate(const std::optional<DateTime>& a, const std::optional<DateTime>& b) {
    // Two absent dates do not count as the same day.
    if (!a || !b) return false;
    return a->date() == b->date();
}

QString formatToDisplay(const DateTime& time) {
    // The month's short name in the interface language (the default locale).
    const QDate date = time.date();
    return QStringLiteral("%1 %2, %3 - %4:%5")
        .arg(QLocale().monthName(date.month(), QLocale::ShortFormat))
        .arg(date.day())
        .arg(date.year())
        .arg(twoDigits(time.hour()), twoDigits(time.minute()));
}

QString formatToUtcIso(const DateTime& time) { return time.toUtc().toIso8601String(); }

DateTime orNow(const std::optional<DateTime>& time) { return time ? *time : DateTime::now(); }

std::optional<QString> formatToString(const std::optional<DateTime>& time) {
    if (!time) return std::nullopt;
    const QDate d = time->date();
    // Day first and without padding: 5 March 2024 gives 5/3/2024.
    return QStringLiteral("%1/%2/%3").arg(d.day()).arg(d.month()).arg(d.year());
}

std::optional<QString> formatToCustom(const std::optional<DateTime>& time) {
    if (!time) return std::nullopt;
    const QDate d = time->date();
    // Year first, also without padding: 2024-3-5. toDateTime reads this back through its own
    // pattern.
    return QStringLiteral("%1-%2-%3").arg(d.year()).arg(d.month()).arg(d.day());
}

QString formatRelativeTime(const DateTime& time) { return formatRelativeTime(time, DateTime::now()); }

QString formatRelativeTime(const DateTime& time, const DateTime& now) {
    // Calendar days between the two dates, so that a day of 23 or 25 hours
    // around a daylight-saving change still counts as one day.
    const qint64 days = time.date().daysTo(now.date());
    // A later date gives a negative count and falls through to the full date: 6 January seen from
    // 5 January gives 6/1/2024.
    if (days == 0) return twoDigits(time.hour()) + u':' + twoDigits(time.minute());
    if (days == 1) return QStringLiteral("yesterday");
    return *formatToString(time);
}

QString formatHourOnly(const DateTime& time) {
    const QLocale locale(defaultDateLocale());
    return locale.toString(time.toQDateTime().time(), QLocale::ShortFormat);
}

}  // namespace FormatDateTimeExtension

namespace DateTimeExtension {

std::optional<DateTime> toDateTime(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    // The ISO forms go first and keep their zone. What is left for the pattern is mainly dates
    // with single digits, such as 2024-3-5.
    if (auto parsed = DateTime::tryParse(*text)) return parsed;
    static const QRegularExpression datePattern(QStringLiteral(R"(^\s*(\d{1,4})-(\d{1,2})-(\d{1,2})\s*$)"));
    const auto m = datePattern.match(*text);
    if (!m.hasMatch()) return std::nullopt;
    const int month = m.captured(2).toInt();
    const int day = m.captured(3).toInt();
    // DateTime::local rolls excess fields over instead of refusing them, so month 13 has to be
    // stopped here.
    if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    return DateTime::local(m.captured(1).toInt(), month, day);
}

std::optional<DateTime> toLocalDateTime(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    auto parsed = DateTime::tryParse(*text);
    if (!parsed) return std::nullopt;
    return parsed->toLocal();
}

}  // namespace DateTimeExtension

namespace EmptyNullStringExtension {

// Nothing is trimmed: a text of one space counts as not empty.
bool notNullEmpty(const std::optional<QString>& text) { return text && !text->isEmpty(); }

QString nullOrEmpty(const std::optional<QString>& text, const std::optional<QString>& defaultValue) {
    if (notNullEmpty(text)) return *text;
    return defaultValue.value_or(QString());
}

}  // namespace EmptyNullStringExtension

namespace EmptyIntExtension {
QString orEmpty(const std::optional<qint64>& value) { return value ? QString::number(*value) : QString(); }
}  // namespace EmptyIntExtension

}  // namespace common
