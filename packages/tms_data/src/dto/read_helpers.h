#pragma once

#include <optional>

#include <QList>

#include "common/json.h"

// Readers of nested records, shared by the task service's wire records.
namespace tms_data::read {

// The record under `key`; none when missing or null. A value that is not an
// object fails in the record's own reader.
template <class Dto>
std::optional<Dto> record(const common::Json& object, const char* key) {
    const common::Json& value = common::json::at(object, key);
    if (value.is_null()) return std::nullopt;
    return Dto::fromJson(value);
}

// The list of records under `key`; none when missing or null, a failure when
// it is not a list or one element cannot be read.
template <class Dto>
std::optional<QList<Dto>> records(const common::Json& object, const char* key) {
    const common::Json& value = common::json::at(object, key);
    if (value.is_null()) return std::nullopt;
    if (!value.is_array()) throw common::TypeError(std::string("\"") + key + "\" is not a list");
    QList<Dto> out;
    out.reserve(qsizetype(value.size()));
    for (const common::Json& item : value) out.append(Dto::fromJson(item));
    return out;
}

}  // namespace tms_data::read
