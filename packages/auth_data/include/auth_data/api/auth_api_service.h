#pragma once

#include <optional>

#include <qcoro/qcorotask.h>

#include "auth_data/dto/auth_dtos.h"
#include "common/http/http_client.h"

namespace auth_data {

// The identity endpoints of the core service, one request each on "auth_dio".
// The caller builds every body and header value; errors of the HTTP client and
// of the record readers pass through unchanged.
class AuthApiService {
public:
    explicit AuthApiService(common::HttpClientPtr client) : m_client(std::move(client)) {}

    QCoro::Task<AccessTokenApiDto> login(common::Json body);
    QCoro::Task<OtpRequestApiDto> sendOtpRequest(common::Json body);
    QCoro::Task<AccessTokenApiDto> verifyOtpRequest(common::Json body, std::optional<QString> authorization);
    QCoro::Task<AccessTokenApiDto> verifyLinkRequest(common::Json body, std::optional<QString> authorization);
    QCoro::Task<common::Json> startQrLogin(common::Json body);
    QCoro::Task<common::Json> waitQrLogin(common::Json body);
    QCoro::Task<common::Json> cancelQrLogin(common::Json body);
    QCoro::Task<common::Json> myOrganizations(std::optional<QString> authorization);
    QCoro::Task<QString> resetPassword(common::Json body);
    QCoro::Task<common::Json> resetPasswordConfirm(common::Json body);
    QCoro::Task<SocialProviderApiDto> initGoogleAuth(common::Json body);
    QCoro::Task<SocialProviderApiDto> initEntraAuth(common::Json body);
    QCoro::Task<SocialProviderApiDto> initAppleAuth(common::Json body);
    QCoro::Task<AccessTokenApiDto> socialSignIn(common::Json body);
    QCoro::Task<PasskeyResponseApiDto> startPassKeyAuth(common::Json body);
    QCoro::Task<AccessTokenApiDto> verifyPassKeyAuth(common::Json body);
    QCoro::Task<AccessTokenApiDto> refresh(common::Json body);

private:
    QCoro::Task<common::HttpResponse> send(QString method, QString path, std::optional<common::Json> body,
                                           std::optional<QString> authorization,
                                           common::ResponseType type = common::ResponseType::Json);
    QCoro::Task<AccessTokenApiDto> accessToken(QString path, common::Json body,
                                               std::optional<QString> authorization = std::nullopt);
    QCoro::Task<SocialProviderApiDto> socialStart(QString path, common::Json body);

    common::HttpClientPtr m_client;
};

}  // namespace auth_data
