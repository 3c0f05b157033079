#pragma once

#include <optional>
#include <utility>

#include <QList>
#include <QString>

#include "common/json.h"
#include "common/record_form.h"
#include "common/record_json.h"
#include "common/record_read.h"

// The strict reader of the CRM's wire records, driven by the same field list
// as their writer and text form (common/record_json.h): each field is read
// from its key by its type. An integer or a text field is required; an
// optional one gives none for a missing key or null; a value of another
// JSON kind throws common::TypeError; so does an optional JSON field
// (an object kept whole) that holds anything but an object.
namespace crm_data {

class JsonFieldReader {
public:
    explicit JsonFieldReader(const common::Json& object) : m_object(object) {}

    // The field list hands out its record as const; the record being read
    // is the reader's own, so its fields are written through.
    template <class V>
    void field(const char* /*name*/, const char* key, const V& value) {
        read(key, const_cast<V&>(value));
    }

private:
    void read(const char* key, qint64& value) { value = common::json::requireInt(m_object, key); }
    void read(const char* key, QString& value) { value = common::json::requireString(m_object, key); }
    void read(const char* key, std::optional<qint64>& value) { value = common::json::optInt(m_object, key); }
    void read(const char* key, std::optional<QString>& value) { value = common::json::optString(m_object, key); }
    void read(const char* key, std::optional<bool>& value) { value = common::json::optBool(m_object, key); }
    void read(const char* key, common::Json& value) { value = common::json::at(m_object, key); }
    // An object kept whole; none when missing or null.
    void read(const char* key, std::optional<common::Json>& value) {
        const common::Json& found = common::json::at(m_object, key);
        if (found.is_null()) return;
        value = common::json::expectObject(found, key);
    }
    template <class Dto>
    void read(const char* key, std::optional<Dto>& value) {
        value = common::json::optRecord<Dto>(m_object, key);
    }
    template <class Dto>
    void read(const char* key, std::optional<QList<Dto>>& value) {
        value = common::json::optRecordList<Dto>(m_object, key);
    }

    const common::Json& m_object;
};

// Reads one record of type R from `json`, which must be an object.
template <class R>
R readRecord(const common::Json& json, const char* what) {
    common::json::expectObject(json, what);
    R record;
    JsonFieldReader in(json);
    fieldsOf(std::as_const(record), in);
    return record;
}

}  // namespace crm_data

// The reader, the tree and text writers, text form and hash of a wire
// record, from its field list; used in the record's namespace, after its
// `fieldsOf`.
#define CRM_WIRE_RECORD(Record, what)                                                                    \
    Record Record::fromJson(const ::common::Json& j) { return ::crm_data::readRecord<Record>(j, what); } \
    RECORD_JSON_WRITER(Record)                                                                           \
    RECORD_JSON_TEXT_WRITER(Record)                                                                      \
    RECORD_TEXT_AND_HASH(Record)
