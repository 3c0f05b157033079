#include "models/wire_json.h"

#include "conversation_domain/entities/json_object.h"

namespace conversation_data {

bool AsIsJson::operator==(const AsIsJson& other) const {
    return m_value == other.m_value || conversation_domain::jsonEqualIgnoringKeyOrder(*m_value, *other.m_value);
}

namespace wire {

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
    static const common::Json null;
    return value ? value->value() : null;
}

}  // namespace wire
}  // namespace conversation_data
