#pragma once

#include <qcoro/qcorotask.h>

#include "common/http/http_client.h"
#include "super_data/dto/account_session_dtos.h"

namespace super_data {

// The device-session and QR-approval endpoints of the core service, on
// "super_platform_user_dio" (with the authorisation interceptor).
class DeviceManagerApiService {
public:
    explicit DeviceManagerApiService(common::HttpClientPtr client) : m_client(std::move(client)) {}

    QCoro::Task<ResponseAccountSessionDto> getSessions();
    // The id travels as one percent-encoded path segment.
    QCoro::Task<> revokeSession(QString sessionId);
    QCoro::Task<> revokeAllSessions();
    QCoro::Task<ScanQrAuthResponseApiDto> scanQrAuth(common::Json body);
    QCoro::Task<> approveQrAuth(common::Json body);
    QCoro::Task<> denyQrAuth(common::Json body);

private:
    common::HttpClientPtr m_client;
};

}  // namespace super_data
