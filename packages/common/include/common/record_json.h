#pragma once

#include <concepts>
#include <string>

#include <QList>
#include <QString>

#include "common/json.h"
#include "common/record_form.h"

// The JSON writer of wire records, driven by the same field list as their
// text form (common/record_form.h): `fieldsOf(record, out)` calls
// `out.field(name, key, value)` for every field in declaration order, and the
// writer puts each value under its key in that order, an absent one as null,
// a nested record as the object of its own `toJson()`, a list as an array.
namespace common {

class JsonTreeWriter {
public:
    Json take() { return std::move(m_object); }

    template <class V>
    void field(const char* /*name*/, const char* key, const V& value) {
        // Every key is written once, in order, so no look-up is needed.
        m_object.get_ref<Json::object_t&>().emplace_back(key, toTree(value));
    }

    static Json toTree(const QString& value) { return utf8Text(value); }
    static Json toTree(bool value) { return value; }
    template <std::integral T>
    static Json toTree(T value) {
        return qint64(value);
    }
    static Json toTree(double value) { return value; }
    static Json toTree(const Json& value) { return value; }
    template <record_form::Nullable T>
    static Json toTree(const T& value) {
        return value ? toTree(*value) : Json(nullptr);
    }
    static Json toTree(const DateTime& value) { return value.toIso8601String(); }
    template <class T>
    static Json toTree(const SharedList<T>& list) {
        return toTree(list.list());
    }
    template <class T>
    static Json toTree(const QList<T>& list) {
        Json array = Json::array();
        for (const T& item : list) array.push_back(toTree(item));
        return array;
    }
    template <class R>
    static auto toTree(const R& record) -> decltype(record.toJson()) {
        return record.toJson();
    }

    // The text in UTF-8 with one allocation (toStdString makes two).
    static std::string utf8Text(const QString& value);

    void reserve(size_t fields) { m_object.get_ref<Json::object_t&>().reserve(fields); }

private:
    Json m_object = Json::object();
};

// Counts a record's fields, so that its object is allocated once.
class FieldCounter {
public:
    template <class V>
    void field(const char*, const char*, const V&) {
        ++count;
    }
    size_t count = 0;
};

// The record as a JSON object.
template <class R>
Json recordJson(const R& record) {
    FieldCounter counter;
    fieldsOf(record, counter);
    JsonTreeWriter out;
    out.reserve(counter.count);
    fieldsOf(record, out);
    return out.take();
}

}  // namespace common

// `Record::toJson()` from the record's field list; used in the namespace of the
// record, after its `fieldsOf`.
#define RECORD_JSON_WRITER(Record) \
    ::common::Json Record::toJson() const { return ::common::recordJson(*this); }

// The writer and the text form, both from the field list.
#define RECORD_JSON_AND_TEXT(Record) \
    RECORD_JSON_WRITER(Record)       \
    RECORD_TEXT_FORM(Record)
