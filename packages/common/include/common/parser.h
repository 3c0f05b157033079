#pragma once

#include <optional>

#include <QString>

#include "common/date_time.h"

// Small conversions between dates, texts and integers shared by records and screens.
namespace common {

// On a date-time, read in its own time zone.
namespace FormatDateTimeExtension {
bool isSameDate(const std::optional<DateTime>& a, const std::optional<DateTime>& b);
// "Jan 5, 2024 - 14:07"
QString formatToDisplay(const DateTime& time);
QString formatToUtcIso(const DateTime& time);
DateTime orNow(const std::optional<DateTime>& time);
// "5/3/2024" (day/month/year, no leading zeros)
std::optional<QString> formatToString(const std::optional<DateTime>& time);
// Today's time as "09:05", "yesterday", otherwise "d/m/yyyy".
QString formatRelativeTime(const DateTime& time);
QString formatRelativeTime(const DateTime& time, const DateTime& now);
// "2024-3-5" (no leading zeros)
std::optional<QString> formatToCustom(const std::optional<DateTime>& time);
// The time with minutes in the default date locale's own 12- or 24-hour form.
QString formatHourOnly(const DateTime& time);
}  // namespace FormatDateTimeExtension

// The locale that date formatting without an explicit locale uses ("en_US" until set).
QString defaultDateLocale();
void setDefaultDateLocale(const QString& locale);

namespace DateTimeExtension {
// ISO-8601 first, then "yyyy-MM-dd" as a local date; none when neither reads.
std::optional<DateTime> toDateTime(const std::optional<QString>& text);
std::optional<DateTime> toLocalDateTime(const std::optional<QString>& text);
}  // namespace DateTimeExtension

namespace EmptyNullStringExtension {
bool notNullEmpty(const std::optional<QString>& text);
QString nullOrEmpty(const std::optional<QString>& text, const std::optional<QString>& defaultValue = std::nullopt);
}  // namespace EmptyNullStringExtension

namespace EmptyIntExtension {
QString orEmpty(const std::optional<qint64>& value);
}

}  // namespace common
