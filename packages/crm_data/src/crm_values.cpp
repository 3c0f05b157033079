/*
 * Reads loosely typed JSON values as whole numbers, texts, dates and decimals. What does not read
 * becomes none, or 0 for a decimal, so one odd field need not spoil its record. Numbers in texts
 * go through integerOfText, and the text and date readings share valueText for values that are not
 * strings. Trimming is done by trimWhite, which also drops byte order marks.
 */
#include "crm_data/crm_values.h"

#include <cmath>
#include <limits>

namespace crm_data {

using common::Json;

namespace {

// QChar::isSpace does not count U+FEFF, so it is named here.
bool isWhite(QChar c) { return c.isSpace() || c == QChar(0xFEFF); }

// Gives -1 for a character that is no digit of the base: 'a' is 10 in base 16 but refused in base
// 10.
int digitValue(QChar c, int base) {
    const char16_t u = c.unicode();
    int value = -1;
    if (u >= u'0' && u <= u'9')
        value = u - u'0';
    else if (u >= u'a' && u <= u'f')
        value = u - u'a' + 10;
    else if (u >= u'A' && u <= u'F')
        value = u - u'A' + 10;
    return value < base ? value : -1;
}

// Reads an optional sign, an optional "0x" and then digits to the very end: " -0x1F " gives -31,
// while "12.5" and "1 000" give none.
std::optional<qint64> integerOfText(QStringView text) {
    text = trimWhite(text);
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'+' || text.front() == u'-')) {
        negative = text.front() == u'-';
        text = text.mid(1);
    }
    int base = 10;
    // A bare "0x" stays in base 10 and is then refused at the "x".
    if (text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')) {
        base = 16;
        text = text.mid(2);
    }
    if (text.isEmpty()) return std::nullopt;
    // The magnitude in unsigned arithmetic: one more than the largest
    // positive value is allowed for a negative number.
    const quint64 limit =
        negative ? quint64(std::numeric_limits<qint64>::max()) + 1 : quint64(std::numeric_limits<qint64>::max());
    quint64 magnitude = 0;
    for (const QChar c : text) {
        const int digit = digitValue(c, base);
        if (digit < 0) return std::nullopt;
        // Tested before multiplying, so the magnitude never passes the limit. With
        // 922337203685477580 read so far, a next digit 7 just fits a positive number and 8 is
        // refused.
        if (magnitude > (limit - quint64(digit)) / quint64(base)) return std::nullopt;
        magnitude = magnitude * quint64(base) + quint64(digit);
    }
    // Negating in unsigned arithmetic also covers the lowest qint64, whose magnitude has no
    // positive qint64.
    return negative ? qint64(0 - magnitude) : qint64(magnitude);
}

}  // namespace

// The result is a view into the caller's text, which must outlive it.
QStringView trimWhite(QStringView text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isWhite(text[start])) ++start;
    while (end > start && isWhite(text[end - 1])) --end;
    return text.mid(start, end - start);
}

QString valueText(const Json& value) {
    if (value.is_string()) return QString::fromStdString(value.get_ref<const std::string&>());
    return common::jsonTextForm(value);
}

std::optional<qint64> lenientInt(const Json& value) {
    if (value.is_number_integer()) {
        // A larger unsigned value would turn negative in the conversion below.
        if (value.is_number_unsigned() && value.get<quint64>() > quint64(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return value.get<qint64>();
    }
    if (value.is_number_float()) {
        const double truncated = std::trunc(value.get<double>());
        // Whatever 64 bits cannot hold (and what is not finite) is no number.
        if (!std::isfinite(truncated) || truncated < -9223372036854775808.0 || truncated >= 9223372036854775808.0)
            return std::nullopt;
        // The range is checked first because casting a double outside it is undefined. Truncation
        // goes towards zero: 12.9 gives 12 and -12.9 gives -12.
        return qint64(truncated);
    }
    if (!value.is_string()) return std::nullopt;  // true, false, null, lists and maps never read
    return integerOfText(QString::fromStdString(value.get_ref<const std::string&>()));
}

std::optional<QString> lenientString(const Json& value) {
    if (value.is_null()) return std::nullopt;
    const QString text = valueText(value);
    const QStringView trimmed = trimWhite(text);
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed.size() == text.size() ? text : trimmed.toString();
}

// Dates that parse are converted to local time; a value that is not a string is tried through its
// JSON text.
std::optional<common::DateTime> lenientDate(const Json& value) {
    if (value.is_null()) return std::nullopt;
    if (value.is_string()) {
        const auto parsed = common::DateTime::tryParse(QString::fromStdString(value.get_ref<const std::string&>()));
        return parsed ? std::optional(parsed->toLocal()) : std::nullopt;
    }
    const auto parsed = common::DateTime::tryParse(valueText(value));
    return parsed ? std::optional(parsed->toLocal()) : std::nullopt;
}

std::optional<common::DateTime> taskDate(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    const auto parsed = common::DateTime::tryParse(*text);
    return parsed ? std::optional(parsed->toLocal()) : std::nullopt;
}

// A missing, malformed or infinite value counts as 0, so callers cannot tell it from a real zero:
// "12.50" gives 12.5, "1,5" gives 0.
double decimalOf(const std::optional<QString>& text) {
    if (!text) return 0;
    const QString trimmed = trimWhite(*text).toString();
    // Only a sign, digits, a fraction and an exponent: no "inf", "nan" or hexadecimal.
    for (const QChar c : trimmed)
        if (!(c.isDigit() && c.unicode() < 128) && c != u'.' && c != u'-' && c != u'+' && c != u'e' && c != u'E')
            return 0;
    // The character check still lets "1-2" or an empty text through; `ok` turns those into 0.
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0;
}

}  // namespace crm_data
