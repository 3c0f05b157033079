#pragma once

#include <optional>

#include <QList>

#include "common/json.h"

// Readers of nested records, shared by the agent service's wire records.
namespace squad_data::read {

// The record under `key`; none when missing or null.
template <class Dto>
std::optional<Dto> nested(const common::Json& object, const char* key) {
    const common::Json& value = common::json::at(object, key);
    return value.is_null() ? std::nullopt : std::optional<Dto>(Dto::fromJson(value));
}

// Every element of a JSON list as a record; fails for anything but a list.
template <class Dto>
QList<Dto> list(const common::Json& value, const char* what) {
    if (!value.is_array()) throw common::TypeError(std::string("type error: ") + what + " should be a list");
    QList<Dto> out;
    out.reserve(qsizetype(value.size()));
    for (const common::Json& item : value) out.append(Dto::fromJson(item));
    return out;
}

template <class Dto>
common::Json listJson(const QList<Dto>& records) {
    common::Json out = common::Json::array();
    for (const Dto& record : records) out.push_back(record.toJson());
    return out;
}

template <class Dto>
common::Json nestedJson(const std::optional<Dto>& record) {
    return record ? record->toJson() : common::Json(nullptr);
}

}  // namespace squad_data::read
