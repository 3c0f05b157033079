#pragma once

#include <optional>

#include <QDateTime>
#include <QStringList>

#include "common/date_time.h"
#include "common/json.h"
#include "testing/fake_http_server.h"

// What the relationship service's routes share: reading a request's fields,
// its times and its record ids.
namespace standin::relationship_fields {

using common::Json;
using testing_support::FakeReply;

// Reads the fields of a request's body, remembering the first that is
// missing or of the wrong type; such a request is answered 400 naming it.
class BodyReader {
public:
    explicit BodyReader(const Json& body) : m_body(body) {}

    bool has(const char* key) const { return m_body.is_object() && m_body.contains(key); }
    // None for a missing or null value.
    std::optional<QString> text(const char* key) {
        const Json* v = value(key);
        if (!v) return std::nullopt;
        if (!v->is_string()) return wrong(key, "A text is expected.");
        return QString::fromStdString(v->get<std::string>());
    }
    std::optional<qint64> integer(const char* key) {
        const Json* v = value(key);
        if (!v) return std::nullopt;
        if (!v->is_number_integer()) return wrong(key, "A whole number is expected.");
        return v->get<qint64>();
    }
    const Json* object(const char* key) {
        const Json* v = value(key);
        if (v && !v->is_object()) {
            wrong(key, "An object is expected.");
            return nullptr;
        }
        return v;
    }
    std::optional<QStringList> texts(const char* key) {
        const Json* v = value(key);
        if (!v) return std::nullopt;
        QStringList out;
        if (!v->is_array()) return wrong(key, "A list of texts is expected.");
        for (const Json& item : *v) {
            if (!item.is_string()) return wrong(key, "A list of texts is expected.");
            out << QString::fromStdString(item.get<std::string>());
        }
        return out;
    }
    // Records a field error of its own (the first one counts).
    std::nullopt_t wrong(const char* key, const char* message) {
        if (!m_error) m_error = FakeReply::json(400, Json{{key, Json::array({message})}});
        return std::nullopt;
    }
    const std::optional<FakeReply>& error() const { return m_error; }

private:
    const Json* value(const char* key) const {
        if (!has(key) || m_body[key].is_null()) return nullptr;
        return &m_body[key];
    }

    const Json& m_body;
    std::optional<FakeReply> m_error;
};

inline std::optional<QDateTime> momentOf(const QString& value) {
    const auto parsed = common::DateTime::tryParse(value);
    if (!parsed) return std::nullopt;
    return parsed->toQDateTime().toUTC();
}

inline QString isoUtc(const QDateTime& moment) { return moment.toUTC().toString(Qt::ISODateWithMs); }

// "2024-03-05 12:07:09.120Z": the form the service writes interactions in.
inline QString interactionTime(const QDateTime& moment) {
    return moment.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) + u'Z';
}

inline QDateTime localAt(QDate day, int hour, int minute) { return QDateTime(day, QTime(hour, minute)).toUTC(); }

// The id in "<prefix><id>/", none for any other path.
inline std::optional<qint64> recordId(const QString& path, const QString& prefix) {
    if (!path.startsWith(prefix) || !path.endsWith(u'/')) return std::nullopt;
    bool ok = false;
    const qint64 id = path.mid(prefix.size(), path.size() - prefix.size() - 1).toLongLong(&ok);
    return ok && id > 0 ? std::optional(id) : std::nullopt;
}

}  // namespace standin::relationship_fields
