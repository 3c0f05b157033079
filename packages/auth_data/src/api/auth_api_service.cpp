#include "auth_data/api/auth_api_service.h"

namespace auth_data {

using common::HttpRequest;
using common::HttpResponse;
using common::Json;

namespace {
// Copies a body map into a new JSON object, keeping the map's order.
Json bodyObject(const Json& body) {
    Json out = Json::object();
    if (body.is_object())
        for (const auto& [key, value] : body.items()) out[key] = value;
    return out;
}
}  // namespace

QCoro::Task<HttpResponse> AuthApiService::send(QString method, QString path, std::optional<Json> body,
                                               std::optional<QString> authorization, common::ResponseType type) {
    HttpRequest request;
    request.method = std::move(method);
    request.path = std::move(path);
    request.responseType = type;
    if (authorization) request.headers.set(QStringLiteral("Authorization"), *authorization);
    if (body) request.body = bodyObject(*body);
    co_return co_await m_client->fetch(std::move(request));
}

QCoro::Task<AccessTokenApiDto> AuthApiService::accessToken(QString path, Json body,
                                                           std::optional<QString> authorization) {
    const auto response =
        co_await send(QStringLiteral("POST"), std::move(path), std::move(body), std::move(authorization));
    co_return AccessTokenApiDto::fromJson(response.data);
}

QCoro::Task<SocialProviderApiDto> AuthApiService::socialStart(QString path, Json body) {
    const auto response = co_await send(QStringLiteral("POST"), std::move(path), std::move(body), std::nullopt);
    co_return SocialProviderApiDto::fromJson(response.data);
}

QCoro::Task<AccessTokenApiDto> AuthApiService::login(Json body) {
    return accessToken(QStringLiteral("authorization/token/"), std::move(body));
}

QCoro::Task<OtpRequestApiDto> AuthApiService::sendOtpRequest(Json body) {
    const auto response = co_await send(QStringLiteral("POST"), QStringLiteral("authorization/token/otp/request/"),
                                        std::move(body), std::nullopt);
    co_return OtpRequestApiDto::fromJson(response.data);
}

QCoro::Task<AccessTokenApiDto> AuthApiService::verifyOtpRequest(Json body, std::optional<QString> authorization) {
    return accessToken(QStringLiteral("authorization/token/otp/verify/"), std::move(body), std::move(authorization));
}

QCoro::Task<AccessTokenApiDto> AuthApiService::verifyLinkRequest(Json body, std::optional<QString> authorization) {
    return accessToken(QStringLiteral("authorization/token/otp/link/verify/"), std::move(body),
                       std::move(authorization));
}

QCoro::Task<Json> AuthApiService::startQrLogin(Json body) {
    auto response =
        co_await send(QStringLiteral("POST"), QStringLiteral("authorization/qr/start/"), std::move(body), std::nullopt);
    co_return std::move(response.data);
}

QCoro::Task<Json> AuthApiService::waitQrLogin(Json body) {
    auto response =
        co_await send(QStringLiteral("POST"), QStringLiteral("authorization/qr/wait/"), std::move(body), std::nullopt);
    co_return std::move(response.data);
}

QCoro::Task<Json> AuthApiService::cancelQrLogin(Json body) {
    auto response = co_await send(QStringLiteral("POST"), QStringLiteral("authorization/qr/cancel/"), std::move(body),
                                  std::nullopt);
    co_return std::move(response.data);
}

QCoro::Task<Json> AuthApiService::myOrganizations(std::optional<QString> authorization) {
    auto response = co_await send(QStringLiteral("GET"), QStringLiteral("customers/me/organizations/"), std::nullopt,
                                  std::move(authorization));
    co_return std::move(response.data);
}

QCoro::Task<QString> AuthApiService::resetPassword(Json body) {
    const auto response = co_await send(QStringLiteral("POST"), QStringLiteral("authorization/v2/password/request/"),
                                        std::move(body), std::nullopt, common::ResponseType::Plain);
    if (!response.data.is_string()) throw common::TypeError("the answer has no text body");
    co_return common::toQString(response.data.get<std::string>());
}

QCoro::Task<Json> AuthApiService::resetPasswordConfirm(Json body) {
    auto response = co_await send(QStringLiteral("POST"), QStringLiteral("authorization/v2/password/reset/"),
                                  std::move(body), std::nullopt);
    co_return std::move(response.data);
}

QCoro::Task<SocialProviderApiDto> AuthApiService::initGoogleAuth(Json body) {
    return socialStart(QStringLiteral("authorization/social/google/start/"), std::move(body));
}

QCoro::Task<SocialProviderApiDto> AuthApiService::initEntraAuth(Json body) {
    return socialStart(QStringLiteral("authorization/social/entraid/start/"), std::move(body));
}

QCoro::Task<SocialProviderApiDto> AuthApiService::initAppleAuth(Json body) {
    return socialStart(QStringLiteral("authorization/social/apple/start/"), std::move(body));
}

QCoro::Task<AccessTokenApiDto> AuthApiService::socialSignIn(Json body) {
    return accessToken(QStringLiteral("authorization/social/exchange/"), std::move(body));
}

QCoro::Task<PasskeyResponseApiDto> AuthApiService::startPassKeyAuth(Json body) {
    const auto response =
        co_await send(QStringLiteral("POST"), QStringLiteral("authorization/passkey/authenticate/start/"),
                      std::move(body), std::nullopt);
    co_return PasskeyResponseApiDto::fromJson(response.data);
}

QCoro::Task<AccessTokenApiDto> AuthApiService::verifyPassKeyAuth(Json body) {
    return accessToken(QStringLiteral("authorization/passkey/authenticate/verify/"), std::move(body));
}

QCoro::Task<AccessTokenApiDto> AuthApiService::refresh(Json body) {
    return accessToken(QStringLiteral("authorization/token/refresh/"), std::move(body));
}

}  // namespace auth_data
