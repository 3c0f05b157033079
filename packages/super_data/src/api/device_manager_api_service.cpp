/*
 * Sends the requests that list and revoke account sessions and that scan, approve or deny a QR
 * sign-in. Only the list and the scan decode a reply; the other four return nothing, so an
 * exception is their only way to report a failure.
 */
#include "super_data/api/device_manager_api_service.h"

#include <QUrl>

namespace super_data {

using common::Json;

QCoro::Task<ResponseAccountSessionDto> DeviceManagerApiService::getSessions() {
    const auto response = co_await m_client->get(QStringLiteral("account/sessions/"));
    co_return ResponseAccountSessionDto::fromJson(response.data);
}

QCoro::Task<> DeviceManagerApiService::revokeSession(QString sessionId) {
    // Every character outside the unreserved set is encoded, "/" included, so
    // an id can never reach another path.
    const QString segment = QString::fromLatin1(QUrl::toPercentEncoding(sessionId));
    common::HttpRequest request;
    request.method = QStringLiteral("DELETE");
    // An id "ab/c" gives "account/sessions/ab%2Fc/": one segment, then the closing slash.
    request.path = QStringLiteral("account/sessions/") + segment + u'/';
    co_await m_client->fetch(std::move(request));
}

QCoro::Task<> DeviceManagerApiService::revokeAllSessions() {
    // The path speaks of the other sessions, so the request is narrower than the method's name.
    co_await m_client->deleteRequest(QStringLiteral("account/sessions/revoke-all-others/"));
}

QCoro::Task<ScanQrAuthResponseApiDto> DeviceManagerApiService::scanQrAuth(Json body) {
    const auto response = co_await m_client->post(QStringLiteral("authorization/qr/scan/"), std::move(body));
    co_return ScanQrAuthResponseApiDto::fromJson(response.data);
}

QCoro::Task<> DeviceManagerApiService::approveQrAuth(Json body) {
    // The reply is dropped but still awaited; without co_await this task could finish before the
    // outcome is known.
    co_await m_client->post(QStringLiteral("authorization/qr/approve/"), std::move(body));
}

QCoro::Task<> DeviceManagerApiService::denyQrAuth(Json body) {
    co_await m_client->post(QStringLiteral("authorization/qr/deny/"), std::move(body));
}

}  // namespace super_data
