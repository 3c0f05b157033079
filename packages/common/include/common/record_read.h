#pragma once

#include <optional>
#include <string>

#include <QList>

#include "common/json.h"

// Readers of the nested records of a wire record: `Dto::fromJson` reads one
// element and throws TypeError when it cannot.
namespace common::json {

// The elements of a JSON list; a value that is not a list fails.
template <class Dto>
QList<Dto> recordList(const Json& value, const char* what) {
    if (!value.is_array()) throw TypeError(std::string("type error: \"") + what + "\" should be a list");
    QList<Dto> out;
    out.reserve(qsizetype(value.size()));
    for (const Json& item : value) out.append(Dto::fromJson(item));
    return out;
}

// The record under `key`; none when missing or null.
template <class Dto>
std::optional<Dto> optRecord(const Json& object, const char* key) {
    const Json& value = at(object, key);
    if (value.is_null()) return std::nullopt;
    return Dto::fromJson(value);
}

// The list of records under `key`; none when missing or null.
template <class Dto>
std::optional<QList<Dto>> optRecordList(const Json& object, const char* key) {
    const Json& value = at(object, key);
    if (value.is_null()) return std::nullopt;
    return recordList<Dto>(value, key);
}

}  // namespace common::json
