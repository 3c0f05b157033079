#pragma once

#include <concepts>
#include <string>
#include <string_view>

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

// The same record written straight as JSON text, without building the tree
// first: byte for byte the text that `recordJson(record).dump()` gives. A
// nested record is written by its own `writeJson(out)`, or, where it has
// only a tree writer, as the dump of its `toJson()`.
class JsonTextWriter {
public:
    explicit JsonTextWriter(std::string& out) : m_out(out) {}

    template <class V>
    void field(const char* /*name*/, const char* key, const V& value) {
        m_out += m_empty ? '{' : ',';
        m_empty = false;
        appendQuoted(m_out, std::string_view(key));
        m_out += ':';
        write(m_out, value);
    }
    // Closes the object; a record without fields is "{}".
    void finish() {
        if (m_empty) m_out += '{';
        m_out += '}';
    }

    static void write(std::string& out, const QString& value) { appendQuoted(out, value); }
    static void write(std::string& out, bool value) { out += value ? "true" : "false"; }
    template <std::integral T>
    static void write(std::string& out, T value) {
        appendInteger(out, qint64(value));
    }
    // Rare in records, so the dump's own number form serves.
    static void write(std::string& out, double value) { out += Json(value).dump(); }
    static void write(std::string& out, const Json& value) { out += value.dump(); }
    template <record_form::Nullable T>
    static void write(std::string& out, const T& value) {
        if (value)
            write(out, *value);
        else
            out += "null";
    }
    static void write(std::string& out, const DateTime& value) { appendQuoted(out, value.toIso8601String()); }
    template <class T>
    static void write(std::string& out, const SharedList<T>& list) {
        write(out, list.list());
    }
    template <class T>
    static void write(std::string& out, const QList<T>& list) {
        out += '[';
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (i) out += ',';
            write(out, list[i]);
        }
        out += ']';
    }
    template <class R>
    static auto write(std::string& out, const R& record) -> decltype(record.writeJson(out)) {
        record.writeJson(out);
    }
    template <class R>
    requires(!requires(const R& r, std::string& s) {
        r.writeJson(s);
    }) static auto write(std::string& out, const R& record) -> decltype(void(record.toJson())) {
        out += record.toJson().dump();
    }

    // The text in quotes, escaped as the dump escapes it: the quote, the
    // backslash and the control characters, everything else as its UTF-8.
    static void appendQuoted(std::string& out, const QString& value);
    static void appendQuoted(std::string& out, std::string_view utf8);
    static void appendInteger(std::string& out, qint64 value);

private:
    std::string& m_out;
    bool m_empty = true;
};

// Appends the record's JSON text to `out`.
template <class R>
void writeRecordJson(const R& record, std::string& out) {
    JsonTextWriter writer(out);
    fieldsOf(record, writer);
    writer.finish();
}

// The record's JSON text.
template <class R>
std::string recordJsonText(const R& record) {
    std::string out;
    writeRecordJson(record, out);
    return out;
}

}  // namespace common

// `Record::toJson()` from the record's field list; used in the namespace of the
// record, after its `fieldsOf`.
#define RECORD_JSON_WRITER(Record) \
    ::common::Json Record::toJson() const { return ::common::recordJson(*this); }

// `Record::writeJson(std::string& out)`, the text writer, from the record's
// field list.
#define RECORD_JSON_TEXT_WRITER(Record) \
    void Record::writeJson(std::string& out) const { ::common::writeRecordJson(*this, out); }

// The writer and the text form, both from the field list.
#define RECORD_JSON_AND_TEXT(Record) \
    RECORD_JSON_WRITER(Record)       \
    RECORD_TEXT_FORM(Record)
