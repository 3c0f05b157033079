#include "auth_data/repositories/auth_repository_impl.h"

#include "auth_data/mappers/auth_mappers.h"
#include "common/http/api_hosts.h"
#include "common/repository_guard.h"

namespace auth_data {

using auth_domain::AccessTokenEntity;
using auth_domain::OtpRequestEntity;
using auth_domain::PasskeyResponseEntity;
using auth_domain::QrLoginResultEntity;
using auth_domain::QrLoginSessionEntity;
using auth_domain::QrLoginStatus;
using auth_domain::SocialProviderEntity;
using common::guarded;
using common::Json;
using common::Result;
using common::Unit;

namespace {

const char* kPlatform = "mobile";

QString authorizationValue(const char* scheme, const QString& token) {
    return QString::fromLatin1(scheme) + u' ' + token;
}

bool numberEquals(const Json& value, qint64 id) {
    if (value.is_number_integer()) return value.get<qint64>() == id;
    if (value.is_number_float()) return value.get<double>() == double(id);
    return false;
}

}  // namespace

QCoro::Task<> AuthRepositoryImpl::storeTokens(const AccessTokenApiDto& answer) {
    co_await m_tokens->setTokens(answer.access, answer.refresh.value_or(QString()));
}

QCoro::Task<Result<Unit>> AuthRepositoryImpl::login(QString username, QString password, QString domainName) {
    return guarded<Unit>(QStringLiteral("login"), [=, this]() -> QCoro::Task<Unit> {
        Json body = {{"username", username}, {"password", password}, {"domain_name", domainName}};
        const auto answer = co_await m_api->login(std::move(body));
        co_await storeTokens(answer);
        co_return common::unit;
    });
}

QCoro::Task<Result<OtpRequestEntity>> AuthRepositoryImpl::requestOtpCodeAuth(QString username, QString domainName) {
    return guarded<OtpRequestEntity>(QStringLiteral("requestOtpCodeAuth"),
                                     [=, this]() -> QCoro::Task<OtpRequestEntity> {
                                         Json body = {{"redirect_url", common::ApiUrl::hosts().emailOtpLinkPage},
                                                      {"username", username},
                                                      {"domain_name", domainName}};
                                         co_return toEntity(co_await m_api->sendOtpRequest(std::move(body)));
                                     });
}

QCoro::Task<Result<Unit>> AuthRepositoryImpl::verifyOtpCodeAuth(QString otpCode, QString otpAccessToken) {
    return guarded<Unit>(QStringLiteral("verifyOtpCodeAuth"), [=, this]() -> QCoro::Task<Unit> {
        Json body = {{"otp_code", otpCode}};
        const auto answer =
            co_await m_api->verifyOtpRequest(std::move(body), authorizationValue("Token", otpAccessToken));
        co_await storeTokens(answer);
        co_return common::unit;
    });
}

QCoro::Task<Result<AccessTokenEntity>> AuthRepositoryImpl::verifyOtpLinkAuth(QString linkToken,
                                                                             QString otpAccessToken) {
    return guarded<AccessTokenEntity>(
        QStringLiteral("verifyOtpLinkAuth"), [=, this]() -> QCoro::Task<AccessTokenEntity> {
            Json body = {{"token", linkToken}};
            const auto answer =
                co_await m_api->verifyLinkRequest(std::move(body), authorizationValue("Token", otpAccessToken));
            co_await storeTokens(answer);
            co_return toEntity(answer);
        });
}

QCoro::Task<Result<QrLoginSessionEntity>> AuthRepositoryImpl::startQrLogin(std::optional<QString> domainName) {
    return guarded<QrLoginSessionEntity>(QStringLiteral("startQrLogin"),
                                         [=, this]() -> QCoro::Task<QrLoginSessionEntity> {
                                             Json body = Json::object();
                                             if (domainName && !domainName->isEmpty())
                                                 body["domain_name"] = *domainName;
                                             const Json answer = co_await m_api->startQrLogin(std::move(body));
                                             common::json::expectObject(answer, "QR sign-in session");
                                             QrLoginSessionEntity session;
                                             session.qrSessionId = common::json::requireString(answer, "session_id");
                                             session.qrWebToken = common::json::requireString(answer, "web_token");
                                             session.qrCodeText = common::json::requireString(answer, "qr_payload");
                                             if (const auto expires = common::json::optInt(answer, "expires_in"))
                                                 session.expiresIn = std::chrono::seconds(*expires);
                                             if (const auto poll = common::json::optInt(answer, "poll_interval"))
                                                 session.pollInterval = std::chrono::seconds(*poll);
                                             co_return session;
                                         });
}

QCoro::Task<Result<QrLoginResultEntity>> AuthRepositoryImpl::waitQrLogin(QString qrSessionId, QString qrWebToken) {
    return guarded<QrLoginResultEntity>(QStringLiteral("waitQrLogin"), [=, this]() -> QCoro::Task<QrLoginResultEntity> {
        try {
            co_return co_await waitQrLoginOnce(qrSessionId, qrWebToken);
        } catch (const common::HttpException& e) {
            // The service holds the wait open until something changes: a wait
            // that outlives the receive time-out only means nothing changed yet.
            if (e.error().type != common::HttpErrorType::receiveTimeout) throw;
        }
        co_return QrLoginResultEntity{QrLoginStatus::pending, std::nullopt, std::nullopt};
    });
}

QCoro::Task<QrLoginResultEntity> AuthRepositoryImpl::waitQrLoginOnce(QString qrSessionId, QString qrWebToken) {
    Json body = {{"session_id", qrSessionId}, {"web_token", qrWebToken}};
    const Json answer = co_await m_api->waitQrLogin(std::move(body));
    common::json::expectObject(answer, "QR sign-in wait");
    const Json& statusValue = common::json::at(answer, "status");
    const auto status = auth_domain::qrLoginStatusFrom(
        statusValue.is_string() ? std::optional<QString>(common::toQString(statusValue.get<std::string>()))
                                : std::nullopt);
    const auto access = common::json::optString(answer, "access");
    if (status != QrLoginStatus::approved || !access) co_return QrLoginResultEntity{status, std::nullopt, std::nullopt};

    AccessTokenApiDto tokens;
    tokens.access = *access;
    tokens.refresh = common::json::optString(answer, "refresh");
    tokens.organizationId = common::json::optInt(answer, "organization_id");
    co_await storeTokens(tokens);
    auto domain = co_await organizationDomain(*access, tokens.organizationId);
    co_return QrLoginResultEntity{QrLoginStatus::approved, tokens.organizationId, std::move(domain)};
}

std::optional<QString> AuthRepositoryImpl::pickOrganizationDomain(const Json& organizations,
                                                                  std::optional<qint64> organizationId) {
    if (!organizations.is_array()) return std::nullopt;
    QList<const Json*> elements;
    for (const Json& element : organizations)
        if (element.is_object()) elements.append(&element);

    const Json* picked = nullptr;
    for (const Json* element : elements) {
        const Json& id = common::json::at(*element, "id");
        if (organizationId ? numberEquals(id, *organizationId) : id.is_null()) {
            picked = element;
            break;
        }
    }
    // The approval named an organisation: only that organisation may give the
    // domain, or the caller would pair the approved id with another's domain.
    if (!picked && !organizationId) {
        for (const Json* element : elements) {
            const Json& current = common::json::at(*element, "current");
            if (current.is_boolean() && current.get<bool>()) {
                picked = element;
                break;
            }
        }
        if (!picked && elements.size() == 1) picked = elements.first();
    }
    if (!picked) return std::nullopt;
    const Json& domain = common::json::at(*picked, "domain_name");
    if (!domain.is_string()) return std::nullopt;
    return common::toQString(domain.get<std::string>());
}

QCoro::Task<std::optional<QString>> AuthRepositoryImpl::organizationDomain(QString accessToken,
                                                                           std::optional<qint64> organizationId) {
    try {
        const Json answer = co_await m_api->myOrganizations(authorizationValue("Bearer", accessToken));
        co_return pickOrganizationDomain(answer, organizationId);
    } catch (...) {
        // The look-up never fails the wait.
    }
    co_return std::nullopt;
}

QCoro::Task<Result<Unit>> AuthRepositoryImpl::cancelQrLogin(QString qrSessionId, QString qrWebToken) {
    return guarded<Unit>(QStringLiteral("cancelQrLogin"), [=, this]() -> QCoro::Task<Unit> {
        Json body = {{"session_id", qrSessionId}, {"web_token", qrWebToken}};
        co_await m_api->cancelQrLogin(std::move(body));
        co_return common::unit;
    });
}

QCoro::Task<Result<QString>> AuthRepositoryImpl::resetPassword(QString username) {
    return guarded<QString>(QStringLiteral("resetPassword"), [=, this]() -> QCoro::Task<QString> {
        Json body = {{"redirect_url", common::ApiUrl::hosts().resetPasswordPage}, {"username", username}};
        co_return co_await m_api->resetPassword(std::move(body));
    });
}

QCoro::Task<Result<Unit>> AuthRepositoryImpl::changePassword(QString password, QString confirmPassword,
                                                             QString resetToken) {
    return guarded<Unit>(QStringLiteral("changePassword"), [=, this]() -> QCoro::Task<Unit> {
        Json body = {{"password", password}, {"confirm_password", confirmPassword}, {"token", resetToken}};
        co_await m_api->resetPasswordConfirm(std::move(body));
        co_return common::unit;
    });
}

QCoro::Task<Result<SocialProviderEntity>> AuthRepositoryImpl::initGoogleAuth(QString domainName, QString redirectUri) {
    return guarded<SocialProviderEntity>(QStringLiteral("initGoogleAuth"),
                                         [=, this]() -> QCoro::Task<SocialProviderEntity> {
                                             Json body = {{"domain_name", domainName}, {"redirect_uri", redirectUri}};
                                             co_return toEntity(co_await m_api->initGoogleAuth(std::move(body)));
                                         });
}

QCoro::Task<Result<SocialProviderEntity>> AuthRepositoryImpl::initEntraAuth(QString domainName, QString redirectUri) {
    return guarded<SocialProviderEntity>(QStringLiteral("initEntraAuth"),
                                         [=, this]() -> QCoro::Task<SocialProviderEntity> {
                                             Json body = {{"domain_name", domainName}, {"redirect_uri", redirectUri}};
                                             co_return toEntity(co_await m_api->initEntraAuth(std::move(body)));
                                         });
}

QCoro::Task<Result<SocialProviderEntity>> AuthRepositoryImpl::initAppleAuth(QString domainName, QString redirectUri) {
    return guarded<SocialProviderEntity>(QStringLiteral("initAppleAuth"),
                                         [=, this]() -> QCoro::Task<SocialProviderEntity> {
                                             Json body = {{"domain_name", domainName}, {"redirect_uri", redirectUri}};
                                             co_return toEntity(co_await m_api->initAppleAuth(std::move(body)));
                                         });
}

QCoro::Task<Result<Unit>> AuthRepositoryImpl::socialSignIn(QString code, QString state, QString redirectUri,
                                                           QString provider) {
    return guarded<Unit>(QStringLiteral("socialSignIn"), [=, this]() -> QCoro::Task<Unit> {
        Json body = {{"provider", provider}, {"code", code}, {"state", state}, {"redirect_uri", redirectUri}};
        const auto answer = co_await m_api->socialSignIn(std::move(body));
        co_await storeTokens(answer);
        co_return common::unit;
    });
}

QCoro::Task<Result<PasskeyResponseEntity>> AuthRepositoryImpl::initPassKeyAuth() {
    return guarded<PasskeyResponseEntity>(QStringLiteral("initPassKeyAuth"),
                                          [this]() -> QCoro::Task<PasskeyResponseEntity> {
                                              Json body = {{"platform", kPlatform}};
                                              co_return toEntity(co_await m_api->startPassKeyAuth(std::move(body)));
                                          });
}

QCoro::Task<Result<Unit>> AuthRepositoryImpl::verifyPassKeyAuth(std::optional<QString> challengeId,
                                                                QString credentialJson) {
    return guarded<Unit>(QStringLiteral("verifyPassKeyAuth"), [=, this]() -> QCoro::Task<Unit> {
        // The service takes the assertion as a JSON object, not as a text;
        // a text that is no JSON fails before anything is sent.
        Json credential;
        try {
            credential = common::parseJson(credentialJson.toUtf8());
        } catch (const std::exception&) {
            // The parser's message quotes the text, which must not reach the log.
            throw common::TypeError("the passkey credential is no JSON");
        }
        Json body = {{"platform", kPlatform}};
        if (challengeId) body["challenge_id"] = *challengeId;
        body["credential"] = std::move(credential);
        const auto answer = co_await m_api->verifyPassKeyAuth(std::move(body));
        co_await storeTokens(answer);
        co_return common::unit;
    });
}

QCoro::Task<> AuthRepositoryImpl::clearTokens() { co_await m_tokens->removeTokens(); }

}  // namespace auth_data
