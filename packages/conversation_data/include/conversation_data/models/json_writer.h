#pragma once

#include <optional>
#include <string>

#include <QList>
#include <QString>

#include "common/json.h"
#include "conversation_data/models/as_is_json.h"
#include "conversation_data/models/keyed_records.h"
#include "conversation_domain/entities/indirect.h"

// The wire records list their fields once, for either writer:
// common::JsonTreeWriter builds the JSON object that `toJson` returns, and
// `JsonTextWriter` (`writeTo`) writes the same document straight to text,
// byte for byte what `toJson().dump()` gives, without building the tree (the
// chat cache writes whole pages of messages this way).
namespace conversation_data {

class JsonTextWriter {
public:
    std::string& text() { return m_text; }

    void beginObject() { m_text += '{', m_first = true; }
    void endObject() { m_text += '}', m_first = false; }

    template <class V>
    void field(const char* /*name*/, const char* key, const V& value) {
        writeKey(key);
        write(value);
    }

    void write(const QString& value);
    void write(qint64 value) { m_text += std::to_string(value); }
    void write(bool value) { m_text += value ? "true" : "false"; }
    void write(const AsIsJson& value) { m_text += value.value().dump(); }
    template <class T>
    void write(const std::optional<T>& value) {
        if (value)
            write(*value);
        else
            m_text += "null";
    }
    template <class T>
    void write(const conversation_domain::Indirect<T>& value) {
        if (value)
            write(*value);
        else
            m_text += "null";
    }
    template <class T>
    void write(const QList<T>& list) {
        m_text += '[';
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (i) m_text += ',';
            write(list[i]);
        }
        m_text += ']';
    }
    template <class V>
    void write(const KeyedRecords<V>& records) {
        beginObject();
        for (const auto& [key, value] : records.entries()) {
            writeKey(key.toUtf8().constData());
            write(value);
        }
        endObject();
    }
    // A nested record, by its own writer.
    template <class R>
    auto write(const R& record) -> decltype(record.writeTo(*this)) {
        record.writeTo(*this);
    }

private:
    void writeKey(const char* key);

    std::string m_text;
    bool m_first = true;
};

// The record as JSON text.
template <class R>
std::string jsonText(const R& record) {
    JsonTextWriter writer;
    record.writeTo(writer);
    return std::move(writer.text());
}

}  // namespace conversation_data
