/*
 * Turns meeting calls into requests on m_client and parses the answers into MeetingApiDto. Nothing
 * is cached or caught here, so a failed request or a malformed answer reaches the awaiting caller
 * as an exception. Request bodies come ready-made as Json and are moved on; rsvp waits for its
 * answer but discards it.
 */
#include "conversation_data/api/meeting_api_service.h"

#include "common/http/path_segment.h"

namespace conversation_data {

using common::Json;

namespace {
// Puts the slash after the id itself, so rest must not begin with one: id 42 with "rsvp/" gives
// api/meetings/42/rsvp/, and without rest api/meetings/42/.
QString meetingPath(const QString& id, const QString& rest = QString()) {
    return QStringLiteral("api/meetings/") + common::pathSegment(id) + u'/' + rest;
}
}  // namespace

QCoro::Task<MeetingApiDto> MeetingApiService::createMeeting(Json body) {
    const auto response = co_await m_client->post(QStringLiteral("api/meetings/"), std::move(body));
    co_return MeetingApiDto::fromJson(response.data);
}

QCoro::Task<QList<MeetingApiDto>> MeetingApiService::getMeetings(std::optional<QString> from, std::optional<QString> to,
                                                                 std::optional<bool> unread) {
    // An unset filter is left out of the query; unread set to false is still sent, as the text
    // "false".
    QList<QPair<QString, QString>> query;
    if (from) query.append({QStringLiteral("from"), *from});
    if (to) query.append({QStringLiteral("to"), *to});
    if (unread) query.append({QStringLiteral("unread"), *unread ? QStringLiteral("true") : QStringLiteral("false")});
    const auto response = co_await m_client->get(QStringLiteral("api/meetings/"), std::move(query));
    // Without this check an object would be iterated over its member values, and a null answer
    // would pass for an empty list.
    if (!response.data.is_array()) throw common::TypeError("type error: the meetings answer should be a list");
    QList<MeetingApiDto> meetings;
    meetings.reserve(qsizetype(response.data.size()));
    for (const Json& item : response.data) meetings.append(MeetingApiDto::fromJson(item));
    co_return meetings;
}

QCoro::Task<MeetingApiDto> MeetingApiService::getMeeting(QString id) {
    const QString path = meetingPath(id);
    const auto response = co_await m_client->get(path);
    co_return MeetingApiDto::fromJson(response.data);
}

QCoro::Task<MeetingApiDto> MeetingApiService::enterMeeting(QString code) {
    const QString path =
        QStringLiteral("api/meetings/by-code/") + common::pathSegment(code) + QStringLiteral("/enter/");
    const auto response = co_await m_client->post(path);
    co_return MeetingApiDto::fromJson(response.data);
}

QCoro::Task<> MeetingApiService::rsvp(QString id, Json body) {
    const QString path = meetingPath(id, QStringLiteral("rsvp/"));
    co_await m_client->post(path, std::move(body));
}

}  // namespace conversation_data
