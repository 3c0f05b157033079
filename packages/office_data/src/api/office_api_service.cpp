/*
 * Builds the relative paths of the office routes and runs each request as a coroutine on the
 * shared HTTP client. A call composes its path first, awaits the client, then either decodes the
 * answer into a record, hands back the raw JSON or drops it. The calls keep no state between them,
 * so no order among them is needed here. A refused id, a client error thrown while awaiting and a
 * decoding error all surface when the returned task is awaited.
 */
#include "office_data/api/office_api_service.h"

#include "common/http/path_segment.h"

namespace office_data {

using common::Json;
using common::pathSegment;

namespace office_api_service_parts {

// The tail is appended as it stands, unencoded, so it must be a literal with its own closing
// slash: id "7" with "presence/" gives "api/offices/7/presence/", and without a tail
// "api/offices/7/".
QString officePath(const QString& officeId, const char* tail = "") {
    return QStringLiteral("api/offices/") + pathSegment(officeId) + u'/' + QLatin1String(tail);
}

QString knocksPath(const QString& roomId) {
    return QStringLiteral("api/rooms/") + pathSegment(roomId) + QStringLiteral("/knocks/");
}

QString knockPath(const QString& roomId, const QString& knockId, const char* tail = "") {
    // Each id is encoded on its own, so a slash inside one becomes "%2F" and cannot add a path
    // segment.
    return knocksPath(roomId) + pathSegment(knockId) + u'/' + QLatin1String(tail);
}

}  // namespace office_api_service_parts

QCoro::Task<OfficeMeApiDto> OfficeApiService::getMe() {
    const auto response = co_await m_client->get(QStringLiteral("api/me/"));
    co_return OfficeMeApiDto::fromJson(response.data);
}

QCoro::Task<OfficeListApiDto> OfficeApiService::getOffices() {
    const auto response = co_await m_client->get(QStringLiteral("api/offices/"));
    co_return OfficeListApiDto::fromJson(response.data);
}

QCoro::Task<OfficeDetailApiDto> OfficeApiService::getOffice(QString officeId) {
    const QString path = office_api_service_parts::officePath(officeId);
    const auto response = co_await m_client->get(path);
    co_return OfficeDetailApiDto::fromJson(response.data);
}

QCoro::Task<OfficePresenceApiDto> OfficeApiService::getPresence(QString officeId) {
    const QString path = office_api_service_parts::officePath(officeId, "presence/");
    const auto response = co_await m_client->get(path);
    co_return OfficePresenceApiDto::fromJson(response.data);
}

QCoro::Task<OfficeKnockListApiDto> OfficeApiService::getKnocks(QString officeId) {
    const QString path = office_api_service_parts::officePath(officeId, "knocks/");
    const auto response = co_await m_client->get(path);
    co_return OfficeKnockListApiDto::fromJson(response.data);
}

QCoro::Task<OfficeKnockApiDto> OfficeApiService::knock(QString roomId, Json body) {
    const QString path = office_api_service_parts::knocksPath(roomId);
    const auto response = co_await m_client->post(path, std::move(body));
    // Decoding happens after the server has answered the POST, so a TypeError here does not mean
    // that the knock was not made.
    co_return OfficeKnockApiDto::fromJson(response.data);
}

QCoro::Task<> OfficeApiService::cancelKnock(QString roomId, QString knockId) {
    const QString path = office_api_service_parts::knockPath(roomId, knockId);
    co_await m_client->deleteRequest(path);
}

QCoro::Task<> OfficeApiService::admitKnock(QString roomId, QString knockId) {
    const QString path = office_api_service_parts::knockPath(roomId, knockId, "admit/");
    co_await m_client->post(path);
}

QCoro::Task<> OfficeApiService::declineKnock(QString roomId, QString knockId) {
    const QString path = office_api_service_parts::knockPath(roomId, knockId, "decline/");
    co_await m_client->post(path);
}

QCoro::Task<Json> OfficeApiService::joinRoom(QString roomId, Json body) {
    const QString path = QStringLiteral("api/rooms/") + pathSegment(roomId) + QStringLiteral("/join/");
    auto response = co_await m_client->post(path, std::move(body));
    // The explicit move is needed because a member of a local is not moved implicitly; `response`
    // is non-const for the same reason, else the JSON tree would be copied.
    co_return std::move(response.data);
}

}  // namespace office_data
