#pragma once

#include <memory>
#include <optional>
#include <stdexcept>

#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>

#include "auth_domain/entities/passkey_response_entity.h"

namespace auth_domain {

// What the platform's passkey authenticator is asked for.
struct PasskeyAssertionRequest {
    QString relyingPartyId;  // empty when the challenge names none
    QString challenge;       // empty when the challenge carries none
    // Credential ids that may answer; none when the challenge lists none.
    std::optional<QList<QString>> allowCredentials;
    std::optional<QString> userVerification;

    static PasskeyAssertionRequest fromChallenge(const PasskeyResponseEntity& challenge);
};

// Raised by an authenticator that cannot give an assertion (the user
// cancelled, no passkey of the site exists, or there is no authenticator).
class PasskeyAuthenticatorError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The platform's passkey authenticator. `authenticate` gives the assertion as
// JSON text of the WebAuthn assertion form, or throws PasskeyAuthenticatorError.
class PasskeyAuthenticator {
public:
    virtual ~PasskeyAuthenticator() = default;
    virtual bool isAvailable() const = 0;
    virtual QCoro::Task<QString> authenticate(PasskeyAssertionRequest request) = 0;
};

// Linux has no platform passkey authenticator: every request fails the way a
// device without a passkey for the site does.
class UnavailablePasskeyAuthenticator : public PasskeyAuthenticator {
public:
    bool isAvailable() const override { return false; }
    QCoro::Task<QString> authenticate(PasskeyAssertionRequest request) override;
};

// The authenticator of the platform the program runs on.
std::shared_ptr<PasskeyAuthenticator> makePlatformPasskeyAuthenticator();

}  // namespace auth_domain
