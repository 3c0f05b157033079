#pragma once

#include <optional>

#include "common/json.h"

// Nested records of the wire records: read with their own reader, written
// with their own writer, null when absent.
namespace super_data {

template <class T>
std::optional<T> optRecord(const common::Json& object, const char* key) {
    const common::Json& value = common::json::at(object, key);
    if (value.is_null()) return std::nullopt;
    return T::fromJson(value);
}

template <class T>
common::Json recordJson(const std::optional<T>& value) {
    return value ? value->toJson() : common::Json(nullptr);
}

}  // namespace super_data
