#pragma once

#include <optional>

#include <QList>
#include <QString>

namespace auth_domain {

// The challenge of a passkey sign-in.
struct PasskeyResponseEntity {
    std::optional<QString> challenge;
    std::optional<QString> challengeId;
    // The ids of the credentials that may answer.
    std::optional<QList<QString>> allowCredentials;
    std::optional<QString> relyingPartyId;
    std::optional<QString> userVerification;

    bool operator==(const PasskeyResponseEntity&) const = default;
};

}  // namespace auth_domain
