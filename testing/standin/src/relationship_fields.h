#pragma once

#include <optional>

#include <QDateTime>
#include <QStringList>

#include "common/date_time.h"
#include "common/json.h"
#include "standin/request_fields.h"
#include "testing/fake_http_server.h"

// What the relationship service's routes share: which fields a change names,
// times and record ids.
namespace standin::relationship_fields {

using common::Json;
using testing_support::FakeReply;

// Whether a change names `key`, null included: a field left out of a change
// keeps its value, a null one clears it.
inline bool given(const RequestFields& body, const char* key) { return body.json().contains(key); }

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
