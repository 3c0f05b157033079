#pragma once

#include <optional>

#include <QList>

#include "common/json.h"
#include "common/record_form.h"
#include "common/record_json.h"
#include "conversation_data/models/as_is_json.h"
#include "conversation_data/models/json_writer.h"

// Shared pieces of the wire readers and writers: nested records and lists of
// records read by their own readers (null when absent, a type error when of
// another type), and the writers, text forms and hashes that every wire record
// takes from its one field list, `fieldsOf(record, out)` calling
// `out.field(name, key, value)` in declaration order.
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

// The kept value, or null.
const common::Json& jsonOrNull(const std::optional<AsIsJson>& value);

}  // namespace conversation_data::wire

// `toJson`, the text form and `qHash` of a wire record, from its field list.
#define WIRE_RECORD(Record)    \
    RECORD_JSON_WRITER(Record) \
    RECORD_TEXT_AND_HASH(Record)

// The same, and `writeTo`, which writes the record straight to JSON text.
#define WIRE_RECORD_WRITTEN_AS_TEXT(Record)           \
    WIRE_RECORD(Record)                               \
    void Record::writeTo(JsonTextWriter& out) const { \
        out.beginObject();                            \
        fieldsOf(*this, out);                         \
        out.endObject();                              \
    }
