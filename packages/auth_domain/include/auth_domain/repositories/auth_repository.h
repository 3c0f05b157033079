#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QString>

#include "auth_domain/entities/access_token_entity.h"
#include "auth_domain/entities/otp_request_entity.h"
#include "auth_domain/entities/passkey_response_entity.h"
#include "auth_domain/entities/qr_login_result_entity.h"
#include "auth_domain/entities/qr_login_session_entity.h"
#include "auth_domain/entities/social_provider_entity.h"
#include "common/result.h"

namespace auth_domain {

// Signing in by every method. Operations that sign a user in store the issued
// access and refresh tokens before they succeed; nothing else of a sign-in is
// kept. No operation but clearTokens throws: failures come back as values.
class AuthRepository {
public:
    virtual ~AuthRepository() = default;

    virtual QCoro::Task<common::Result<common::Unit>> login(QString username, QString password, QString domainName) = 0;
    virtual QCoro::Task<common::Result<OtpRequestEntity>> requestOtpCodeAuth(QString username, QString domainName) = 0;
    virtual QCoro::Task<common::Result<common::Unit>> verifyOtpCodeAuth(QString otpCode, QString otpAccessToken) = 0;
    virtual QCoro::Task<common::Result<AccessTokenEntity>> verifyOtpLinkAuth(QString linkToken,
                                                                             QString otpAccessToken) = 0;

    virtual QCoro::Task<common::Result<QrLoginSessionEntity>> startQrLogin(std::optional<QString> domainName) = 0;
    // A wait that the service holds open past the client's receive time-out
    // gives `pending`, not a failure.
    virtual QCoro::Task<common::Result<QrLoginResultEntity>> waitQrLogin(QString qrSessionId, QString qrWebToken) = 0;
    virtual QCoro::Task<common::Result<common::Unit>> cancelQrLogin(QString qrSessionId, QString qrWebToken) = 0;

    virtual QCoro::Task<common::Result<QString>> resetPassword(QString username) = 0;
    virtual QCoro::Task<common::Result<common::Unit>> changePassword(QString password, QString confirmPassword,
                                                                     QString resetToken) = 0;

    virtual QCoro::Task<common::Result<SocialProviderEntity>> initGoogleAuth(QString domainName,
                                                                             QString redirectUri) = 0;
    virtual QCoro::Task<common::Result<SocialProviderEntity>> initEntraAuth(QString domainName,
                                                                            QString redirectUri) = 0;
    virtual QCoro::Task<common::Result<SocialProviderEntity>> initAppleAuth(QString domainName,
                                                                            QString redirectUri) = 0;
    virtual QCoro::Task<common::Result<common::Unit>> socialSignIn(QString code, QString state, QString redirectUri,
                                                                   QString provider) = 0;

    virtual QCoro::Task<common::Result<PasskeyResponseEntity>> initPassKeyAuth() = 0;
    // `credentialJson` is the authenticator's assertion as JSON text.
    virtual QCoro::Task<common::Result<common::Unit>> verifyPassKeyAuth(std::optional<QString> challengeId,
                                                                        QString credentialJson) = 0;

    // Deletes both tokens; an error of the credential store is thrown.
    virtual QCoro::Task<> clearTokens() = 0;
};

}  // namespace auth_domain
