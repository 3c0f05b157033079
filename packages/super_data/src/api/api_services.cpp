/*
 * Sends the REST requests for the user, passkeys and organisations and decodes the replies. A
 * method awaits `m_client`, then turns the reply's JSON into a DTO with fromJson or hands the raw
 * JSON back. Bodies are taken by value and moved into the request, so a coroutine suspended on the
 * network holds no reference to the caller's data. Nothing is caught here, so an exception from
 * the client or from decoding reaches whoever awaits the task.
 */
#include <QUrl>

#include "super_data/api/current_user_api_service.h"
#include "super_data/api/organizations_api_service.h"

namespace super_data {

using common::HttpRequest;
using common::Json;

QCoro::Task<CurrentUserResponseApiDtoDto> CurrentUserApiService::getProfile(Json body) {
    const auto response = co_await m_client->post(QStringLiteral("users/login/user/"), std::move(body));
    co_return CurrentUserResponseApiDtoDto::fromJson(response.data);
}

// The id becomes a path segment: 42 gives "users/42/".
QCoro::Task<CurrentUserApiDto> CurrentUserApiService::updateProfile(qint64 userId, Json body) {
    const auto response =
        co_await m_client->patch(QStringLiteral("users/") + QString::number(userId) + u'/', std::move(body));
    co_return CurrentUserApiDto::fromJson(response.data);
}

QCoro::Task<Json> CurrentUserApiService::changePassword(Json body) {
    // Not const, unlike the responses that are only decoded: the JSON is moved out below, and
    // moving from a const object would copy it.
    auto response = co_await m_client->patch(QStringLiteral("account/user/"), std::move(body));
    co_return std::move(response.data);
}

// Only the service is told of the logout; locally stored tokens and users are not touched here.
QCoro::Task<Json> CurrentUserApiService::userLogout() {
    auto response = co_await m_client->get(QStringLiteral("authorization/token/logout/"));
    co_return std::move(response.data);
}

QCoro::Task<PasskeyRegisterApiDto> MainCurrentUserApiService::startRegisterPassKeyAuth(Json body) {
    const auto response = co_await m_client->post(QStringLiteral("account/passkeys/register/start/"), std::move(body));
    co_return PasskeyRegisterApiDto::fromJson(response.data);
}

QCoro::Task<VerifyRegisterResponseApiDto> MainCurrentUserApiService::verifyRegisterPassKeyAuth(Json body) {
    const auto response = co_await m_client->post(QStringLiteral("account/passkeys/register/verify/"), std::move(body));
    co_return VerifyRegisterResponseApiDto::fromJson(response.data);
}

QCoro::Task<OrganizationResponseApiDto> OrganizationsApiService::getOrganizationsByEmail(Json body,
                                                                                         std::optional<int> page) {
    HttpRequest request;
    request.method = QStringLiteral("POST");
    request.path = QStringLiteral("applications/networking/organizations/by-email/");
    // None adds no parameter at all; page 2 adds "page" with the text "2".
    if (page) request.queryParameters << qMakePair(QStringLiteral("page"), QString::number(*page));
    request.body = std::move(body);
    const auto response = co_await m_client->fetch(std::move(request));
    co_return OrganizationResponseApiDto::fromJson(response.data);
}

QCoro::Task<OrganizationInfoApiDto> OrganizationsApiService::getAuthMethods(QString domainName) {
    // Keeps the name within one path segment: "a/b" becomes "a%2Fb". The encoded bytes are plain
    // ASCII, so fromLatin1 converts them exactly.
    const QString segment = QString::fromLatin1(QUrl::toPercentEncoding(domainName));
    const auto response = co_await m_client->get(QStringLiteral("organizations/info/") + segment + u'/');
    co_return OrganizationInfoApiDto::fromJson(response.data);
}

QCoro::Task<IntegrationConfigDto> OrganizationSettingsApiService::validateCrmIntegration(std::optional<QString> token) {
    HttpRequest request;
    request.method = QStringLiteral("GET");
    request.path = QStringLiteral("integrations/quorvel-calls/config");
    // Tests whether a token was given, not whether it has text: an empty string still sets the
    // header, none leaves it out.
    if (token) request.headers.set(QStringLiteral("SAAS-APP-TOKEN"), *token);
    const auto response = co_await m_client->fetch(std::move(request));
    co_return IntegrationConfigDto::fromJson(response.data);
}

}  // namespace super_data
