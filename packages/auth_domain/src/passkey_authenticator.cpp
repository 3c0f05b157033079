/*
 * Converts a server challenge into the request an authenticator takes, and supplies the fallback
 * authenticator, whose every attempt fails.
 */
#include "auth_domain/platform/passkey_authenticator.h"

namespace auth_domain {

PasskeyAssertionRequest PasskeyAssertionRequest::fromChallenge(const PasskeyResponseEntity& challenge) {
    PasskeyAssertionRequest request;
    // An absent relying party or challenge becomes a null QString, so the request alone no longer
    // shows that the field was missing.
    request.relyingPartyId = challenge.relyingPartyId.value_or(QString());
    request.challenge = challenge.challenge.value_or(QString());
    request.allowCredentials = challenge.allowCredentials;
    request.userVerification = challenge.userVerification;
    return request;
}

QCoro::Task<QString> UnavailablePasskeyAuthenticator::authenticate(PasskeyAssertionRequest) {
    throw PasskeyAuthenticatorError("no passkey authenticator is available on this system");
    // Never reached, but it makes this function a coroutine: the exception is stored in the task
    // and surfaces at co_await instead of at the call.
    co_return QString();
}

std::shared_ptr<PasskeyAuthenticator> makePlatformPasskeyAuthenticator() {
    return std::make_shared<UnavailablePasskeyAuthenticator>();
}

}  // namespace auth_domain
