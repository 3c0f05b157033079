#pragma once

#include <optional>

#include <QList>

#include "common/json.h"
#include "conversation_data/models/as_is_json.h"

// Shared pieces of the wire readers and writers: nested records and lists of
// records read by their own readers (null when absent, a type error when of
// another type), and written back by their own writers.
namespace conversation_data::wire {

template <class T>
std::optional<T> optRecord(const common::Json& object, const char* key) {
    const common::Json& value = common::json::at(object, key);
    if (value.is_null()) return std::nullopt;
    return T::fromJson(value);
}

template <class T>
std::optional<QList<T>> optRecordList(const common::Json& object, const char* key) {
    const common::Json& value = common::json::at(object, key);
    if (value.is_null()) return std::nullopt;
    if (!value.is_array()) throw common::TypeError(std::string("type error: ") + key + " should be a list");
    QList<T> list;
    list.reserve(qsizetype(value.size()));
    for (const common::Json& item : value) list.append(T::fromJson(item));
    return list;
}

// The integer part of a JSON number (`number.is_number()` must hold),
// held at the ends of the 64-bit range rather than wrapped round.
qint64 integerPart(const common::Json& number);

// A value's ordinary text form (a text as it is, 42 as "42"); none for null.
std::optional<QString> textForm(const common::Json& value);

// A JSON number's integer part; any other value read as decimal text, else 0.
qint64 looseInt(const common::Json& value);

// An object kept as it arrived.
std::optional<AsIsJson> optObject(const common::Json& object, const char* key);
// Any value kept as it arrived; null counts as absent.
std::optional<AsIsJson> optAny(const common::Json& object, const char* key);

template <class T>
common::Json record(const std::optional<T>& value) {
    return value ? value->toJson() : common::Json(nullptr);
}

template <class T>
common::Json recordList(const std::optional<QList<T>>& list) {
    if (!list) return nullptr;
    common::Json array = common::Json::array();
    for (const T& item : *list) array.push_back(item.toJson());
    return array;
}

// The kept value, or null.
const common::Json& jsonOrNull(const std::optional<AsIsJson>& value);

inline common::Json asIs(const std::optional<AsIsJson>& value) { return jsonOrNull(value); }

}  // namespace conversation_data::wire
