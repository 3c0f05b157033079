/*
 * Holds what the chat areas have in common: publishing events to user and conversation channels,
 * handing out ids, and reading and writing the wire format. The chat_wire functions keep no chat
 * state; they turn times, errors, query values and pages into the JSON clients see, or back again.
 */
#include "standin/chat_shared.h"

#include <QRegularExpression>

#include "standin/request_fields.h"

namespace standin {

using common::Json;
using testing_support::FakeReply;
using testing_support::RecordedRequest;

void ChatShared::publish(const QString& channel, const char* event, Json data) const {
    // Without a publisher set, events are dropped silently.
    if (m_publish) m_publish(channel, Json{{"event", event}, {"data", std::move(data)}});
}

void ChatShared::publishToUser(const QString& ssoId, const char* event, Json data) const {
    publish(QStringLiteral("user:") + ssoId, event, std::move(data));
}

void ChatShared::publishOn(const QString& conversationId, const char* event, Json data) const {
    publish(QStringLiteral("chat:") + conversationId, event, std::move(data));
}

// One counter serves all prefixes, so "c-1" may be followed by "m-2", and numbers rise in order of
// creation across kinds.
QString ChatShared::nextId(const char* prefix) {
    return QStringLiteral("%1-%2").arg(QLatin1String(prefix)).arg(++m_lastId);
}

namespace chat_wire {

Json iso(const QDateTime& moment) {
    // The final Z is fixed text in the format, so the time must be converted to UTC first or the
    // label would be false.
    return moment.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ")).toStdString();
}

Json isoOrNull(const std::optional<QDateTime>& moment) { return moment ? iso(*moment) : Json(nullptr); }

// Text without an offset is read by Qt as local time before the conversion to UTC.
std::optional<QDateTime> timeOf(const QString& text) {
    QDateTime t = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!t.isValid()) return std::nullopt;
    return t.toUTC();
}

FakeReply fail(int status, const char* detail) { return FakeReply::json(status, Json{{"detail", detail}}); }

FakeReply fieldError(const char* field, const char* message) {
    return FakeReply::json(400, Json{{field, Json::array({message})}});
}

FakeReply notFound() { return fail(404, "Not found."); }

// Keeps an absent flag (no value) apart from a false one; a present value other than "true" counts
// as false.
std::optional<bool> queryFlag(const RecordedRequest& request, const char* name) {
    if (!request.query.hasQueryItem(QLatin1String(name))) return std::nullopt;
    return RequestFields::query(request, name) == QLatin1String("true");
}

// Returns each id once, in order of first mention: "<@a> <@b> <@a>" gives a, b.
QStringList mentionsIn(const QString& body) {
    static const QRegularExpression mention(QStringLiteral("<@([^>\\s]+)>"));
    QStringList ids;
    for (auto it = mention.globalMatch(body); it.hasNext();) {
        const QString id = it.next().captured(1);
        if (!ids.contains(id)) ids << id;
    }
    return ids;
}

// The result points into the given list and is valid only as long as that list is unchanged. An
// empty id matches nobody, even a user whose own ssoId is empty.
const User* userBySsoId(const QString& ssoId, const QList<User>& users) {
    if (ssoId.isEmpty()) return nullptr;
    for (const User& u : users)
        if (u.ssoId == ssoId) return &u;
    return nullptr;
}

QString fullName(const User& user) { return (user.firstName + u' ' + user.lastName).trimmed(); }

qsizetype limitOf(const RecordedRequest& request, qsizetype fallback) {
    bool ok = false;
    const qsizetype limit = RequestFields::query(request, "limit").toLongLong(&ok);
    // 500 becomes 200, while 0, a negative number or non-numeric text gives the fallback, which is
    // not capped.
    return ok && limit > 0 ? std::min<qsizetype>(limit, 200) : fallback;
}

qsizetype cursorOf(const RecordedRequest& request) {
    bool ok = false;
    const qsizetype at = RequestFields::query(request, "cursor").toLongLong(&ok);
    return ok && at > 0 ? at : 0;
}

// The cursor is an offset, sent as text that cursorOf() parses back. With 5 items and a limit of
// 2, cursor 2 returns items 2 and 3 and next "4"; cursor 4 returns the last item and null. A
// cursor past the end gives an empty page.
Json cursorPage(const QList<Json>& items, qsizetype cursor, qsizetype limit) {
    Json results = Json::array();
    for (qsizetype i = cursor; i < std::min(items.size(), cursor + limit); ++i) results.push_back(items[i]);
    const Json next = cursor + limit < items.size() ? Json(std::to_string(cursor + limit)) : Json(nullptr);
    return Json{{"results", results}, {"next_cursor", next}};
}

}  // namespace chat_wire

}  // namespace standin
