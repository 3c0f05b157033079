#pragma once

#include <optional>

#include <QString>
#include <QStringView>

#include "common/date_time.h"
#include "common/json.h"

// The lenient readers of the CRM's irregular answers: each takes whatever a
// key holds (null for a missing key) and gives a clean value or none, and
// none of them throws. The hand-written readers and the mappings of the wire
// records read every loose value through these.
namespace crm_data {

// The text form of a value: a text as itself, a number as the service
// writes it (common::numberText), true and false as words, null as "null",
// lists and maps as common::jsonTextForm writes them.
QString valueText(const common::Json& value);

// `text` without the white space (Unicode White_Space and U+FEFF) at its ends.
QStringView trimWhite(QStringView text);

// A whole number: a number's integer part (truncated toward zero), or a text
// of decimal digits or "0x" and hexadecimal digits, with an optional sign
// and white space around; none for anything else or what 64 bits cannot hold.
std::optional<qint64> lenientInt(const common::Json& value);

// The value's text form, trimmed; none for null and for a blank result.
std::optional<QString> lenientString(const common::Json& value);

// The value's text form read as an ISO-8601 date-time (the whole text, see
// common::DateTime::tryParse), in local time; none when it does not read.
std::optional<common::DateTime> lenientDate(const common::Json& value);

// The date reader of the wire records' date texts; the same as lenientDate.
std::optional<common::DateTime> taskDate(const std::optional<QString>& text);

// A decimal number written as text ("25.50", " 1e3 "), 0 when it does not read.
double decimalOf(const std::optional<QString>& text);

}  // namespace crm_data
