/*
 * Sends the calls requests over the shared HTTP client and reads the answers into wire records.
 * Each method builds its path first, then awaits the request, then parses the body where a record
 * is expected. Because these are coroutines, a refused id or an unreadable body surfaces when the
 * task is awaited.
 */
#include "call_data/api/call_api_service.h"

#include "common/http/path_segment.h"

namespace call_data {

using common::Json;
using common::pathSegment;

namespace {

// callPath("42", "join") gives "api/calls/42/join/" and callPath("42") gives "api/calls/42/".
// CallAppTokenInterceptor finds the call id by this prefix, so a changed shape would cost these
// requests their call's own token.
QString callPath(const QString& id, const char* action = nullptr) {
    QString path = QStringLiteral("api/calls/") + pathSegment(id) + u'/';
    if (action) path += QLatin1String(action) + u'/';
    return path;
}

QString lobbyPath(const QString& meetingId) {
    return QStringLiteral("api/meetings/") + pathSegment(meetingId) + QStringLiteral("/lobby/");
}

}  // namespace

QCoro::Task<CallSessionApiDto> CallApiService::startCall(QString conversationId, Json body) {
    // This path does not begin with "api/calls/", so the per-call token is not applied; the call
    // has no id yet either.
    const QString path = QStringLiteral("api/conversations/") + pathSegment(conversationId) + QStringLiteral("/calls/");
    const auto response = co_await m_client->post(path, std::move(body));
    co_return CallSessionApiDto::fromJson(response.data);
}

QCoro::Task<CallSessionApiDto> CallApiService::joinCall(QString id, Json body) {
    const QString path = callPath(id, "join");
    // Only a null body is replaced; an empty object or any other value goes out as given. The null
    // test runs before the move, so body is still intact when tested.
    const auto response = co_await m_client->post(path, body.is_null() ? Json::object() : std::move(body));
    co_return CallSessionApiDto::fromJson(response.data);
}

QCoro::Task<> CallApiService::leaveCall(QString id) {
    const QString path = callPath(id, "leave");
    // The answer is discarded, so its body cannot make this operation fail.
    co_await m_client->post(path);
}

QCoro::Task<> CallApiService::declineCall(QString id) {
    const QString path = callPath(id, "decline");
    co_await m_client->post(path);
}

QCoro::Task<CallInviteApiDto> CallApiService::inviteToCall(QString id, Json body) {
    const QString path = callPath(id, "invite");
    const auto response = co_await m_client->post(path, std::move(body));
    co_return CallInviteApiDto::fromJson(response.data);
}

QCoro::Task<> CallApiService::setTranscription(QString id, Json body) {
    const QString path = callPath(id, "transcription");
    co_await m_client->post(path, std::move(body));
}

QCoro::Task<CallsPageApiDto> CallApiService::getCalls(std::optional<QString> cursor, std::optional<bool> missed) {
    QList<QPair<QString, QString>> query;
    // false is sent as "missed=false" and only nullopt drops the parameter. With cursor "abc" and
    // missed true, the query is missed=true, then cursor=abc.
    if (missed) query.append({QStringLiteral("missed"), *missed ? QStringLiteral("true") : QStringLiteral("false")});
    if (cursor) query.append({QStringLiteral("cursor"), *cursor});
    const auto response = co_await m_client->get(QStringLiteral("api/calls/"), std::move(query));
    co_return CallsPageApiDto::fromJson(response.data);
}

QCoro::Task<MeetingLobbyApiDto> CallApiService::getMeetingLobby(QString meetingId) {
    const QString path = lobbyPath(meetingId);
    const auto response = co_await m_client->get(path);
    co_return MeetingLobbyApiDto::fromJson(response.data);
}

// The meeting id comes first here, whereas CallRepositoryImpl takes the guest id first; both are
// QString, so a swap would compile and address the wrong resource.
QCoro::Task<MeetingLobbyApiDto> CallApiService::admitLobbyGuest(QString meetingId, QString id) {
    // Both ids are encoded separately: meeting "7" and guest "12" give
    // "api/meetings/7/lobby/12/admit/". A slash inside an id therefore cannot add a path level.
    const QString path = lobbyPath(meetingId) + pathSegment(id) + QStringLiteral("/admit/");
    const auto response = co_await m_client->post(path);
    // The answer is read as a whole lobby record, not as the single guest.
    co_return MeetingLobbyApiDto::fromJson(response.data);
}

QCoro::Task<MeetingLobbyApiDto> CallApiService::declineLobbyGuest(QString meetingId, QString id) {
    const QString path = lobbyPath(meetingId) + pathSegment(id) + QStringLiteral("/decline/");
    const auto response = co_await m_client->post(path);
    co_return MeetingLobbyApiDto::fromJson(response.data);
}

QCoro::Task<CallApiDto> CallApiService::getCall(QString id) {
    const QString path = callPath(id);
    const auto response = co_await m_client->get(path);
    co_return CallApiDto::fromJson(response.data);
}

QCoro::Task<> CallApiService::endCall(QString id) {
    const QString path = callPath(id, "end");
    co_await m_client->post(path);
}

}  // namespace call_data
