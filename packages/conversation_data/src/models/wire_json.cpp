/*
 * Holds the lenient number and text conversions shared by the wire readers, and the handling of
 * JSON values kept as they arrived. Numbers are clamped to the 64-bit range, and null stands for
 * absent in the optional readers.
 */
#include "models/wire_json.h"

#include <cmath>
#include <limits>

#include "conversation_domain/entities/json_object.h"

namespace conversation_data {

bool AsIsJson::operator==(const AsIsJson& other) const {
    // Comparing the holders first spares the deep comparison when both share one value.
    return m_value == other.m_value || conversation_domain::jsonEqualIgnoringKeyOrder(*m_value, *other.m_value);
}

size_t qHash(const AsIsJson& value, size_t seed) {
    // Equality ignores key order, so the hash must too, or equal values would land in different
    // buckets.
    return conversation_domain::jsonHashIgnoringKeyOrder(value.value(), seed);
}

namespace wire {

qint64 integerPart(const common::Json& number) {
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    constexpr qint64 kMin = std::numeric_limits<qint64>::min();
    // Unsigned values come first because they also pass the integer test below, where a value
    // above the signed maximum would wrap negative.
    if (number.is_number_unsigned()) {
        const auto value = number.get<quint64>();
        return value > quint64(kMax) ? kMax : qint64(value);
    }
    if (number.is_number_integer()) return number.get<qint64>();
    // Truncation is towards zero: -2.7 gives -2.
    const double value = std::trunc(number.get<double>());
    // 2^63 is exact as a double; anything at or beyond it does not fit.
    if (value >= 9223372036854775808.0) return kMax;
    // The minimum, -2^63, is exact as a double, so this bound loses nothing.
    if (value <= double(kMin)) return kMin;
    return qint64(value);
}

std::optional<QString> textForm(const common::Json& value) {
    if (value.is_null()) return std::nullopt;
    if (value.is_string()) return common::toQString(value.get_ref<const std::string&>());
    return common::jsonTextForm(value);
}

qint64 looseInt(const common::Json& value) {
    if (value.is_number()) return integerPart(value);
    bool ok = false;
    // "42" gives 42, while null, "3.9" and other text that is not a whole number give 0.
    const qint64 parsed = textForm(value).value_or(QString()).toLongLong(&ok);
    return ok ? parsed : 0;
}

std::optional<AsIsJson> optObject(const common::Json& object, const char* key) {
    const common::Json& value = common::json::at(object, key);
    if (value.is_null()) return std::nullopt;
    common::json::expectObject(value, key);
    return AsIsJson(value);
}

std::optional<AsIsJson> optAny(const common::Json& object, const char* key) {
    const common::Json& value = common::json::at(object, key);
    if (value.is_null()) return std::nullopt;
    return AsIsJson(value);
}

const common::Json& jsonOrNull(const std::optional<AsIsJson>& value) {
    // Static, so the returned reference stays valid after the call.
    static const common::Json null;
    return value ? value->value() : null;
}

}  // namespace wire
}  // namespace conversation_data
