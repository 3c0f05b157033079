#pragma once

#include <memory>

#include "auth_data/api/auth_api_service.h"
#include "auth_domain/repositories/auth_repository.h"
#include "common/storage/auth_local_source.h"

namespace auth_data {

// Signs in over AuthApiService and keeps the issued tokens in the token store
// ("access" first, then "refresh"). It keeps no state of its own and never
// touches the session holder.
class AuthRepositoryImpl : public auth_domain::AuthRepository {
public:
    AuthRepositoryImpl(std::shared_ptr<AuthApiService> api, std::shared_ptr<common::AuthLocalSource> tokens)
        : m_api(std::move(api)), m_tokens(std::move(tokens)) {}

    QCoro::Task<common::Result<common::Unit>> login(QString username, QString password, QString domainName) override;
    QCoro::Task<common::Result<auth_domain::OtpRequestEntity>> requestOtpCodeAuth(QString username,
                                                                                  QString domainName) override;
    QCoro::Task<common::Result<common::Unit>> verifyOtpCodeAuth(QString otpCode, QString otpAccessToken) override;
    QCoro::Task<common::Result<auth_domain::AccessTokenEntity>> verifyOtpLinkAuth(QString linkToken,
                                                                                  QString otpAccessToken) override;

    QCoro::Task<common::Result<auth_domain::QrLoginSessionEntity>> startQrLogin(
        std::optional<QString> domainName) override;
    QCoro::Task<common::Result<auth_domain::QrLoginResultEntity>> waitQrLogin(QString qrSessionId,
                                                                              QString qrWebToken) override;
    QCoro::Task<common::Result<common::Unit>> cancelQrLogin(QString qrSessionId, QString qrWebToken) override;

    QCoro::Task<common::Result<QString>> resetPassword(QString username) override;
    QCoro::Task<common::Result<common::Unit>> changePassword(QString password, QString confirmPassword,
                                                             QString resetToken) override;

    QCoro::Task<common::Result<auth_domain::SocialProviderEntity>> initGoogleAuth(QString domainName,
                                                                                  QString redirectUri) override;
    QCoro::Task<common::Result<auth_domain::SocialProviderEntity>> initEntraAuth(QString domainName,
                                                                                 QString redirectUri) override;
    QCoro::Task<common::Result<auth_domain::SocialProviderEntity>> initAppleAuth(QString domainName,
                                                                                 QString redirectUri) override;
    QCoro::Task<common::Result<common::Unit>> socialSignIn(QString code, QString state, QString redirectUri,
                                                           QString provider) override;

    QCoro::Task<common::Result<auth_domain::PasskeyResponseEntity>> initPassKeyAuth() override;
    QCoro::Task<common::Result<common::Unit>> verifyPassKeyAuth(std::optional<QString> challengeId,
                                                                QString credentialJson) override;

    QCoro::Task<> clearTokens() override;

    // Picks the domain name of the approved organisation from the answer of
    // "my organisations". With an organisation id only the element of that id
    // counts; without one, an element without "id", else the current one,
    // else the only one.
    static std::optional<QString> pickOrganizationDomain(const common::Json& organizations,
                                                         std::optional<qint64> organizationId);

private:
    // Stores the tokens of a sign-in answer: "access", then "refresh" (empty when absent).
    QCoro::Task<> storeTokens(const AccessTokenApiDto& answer);
    QCoro::Task<auth_domain::QrLoginResultEntity> waitQrLoginOnce(QString qrSessionId, QString qrWebToken);
    // Never fails: any error gives none.
    QCoro::Task<std::optional<QString>> organizationDomain(QString accessToken, std::optional<qint64> organizationId);

    std::shared_ptr<AuthApiService> m_api;
    std::shared_ptr<common::AuthLocalSource> m_tokens;
};

}  // namespace auth_data
