/*
 * Holds the options for registering a passkey as nested plain values, with PasskeyRegisterEntity
 * at the root. The data fields are all optional, so a value that was absent stays distinct from an
 * empty text, a zero or false, and the defaulted comparisons keep that distinction.
 */
#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "common/json.h"

namespace super_domain {

struct RelyingPartyEntity {
    std::optional<QString> name;
    std::optional<QString> id;
    bool operator==(const RelyingPartyEntity&) const = default;
};

struct PasskeyUserEntity {
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<QString> displayName;
    bool operator==(const PasskeyUserEntity&) const = default;
};

struct PublicKeyParamEntity {
    std::optional<QString> type;
    // Signed because WebAuthn names algorithms by COSE numbers, many of them negative: ES256 is
    // -7.
    std::optional<qint64> alg;
    bool operator==(const PublicKeyParamEntity&) const = default;
};

struct AuthenticatorSelectionEntity {
    std::optional<QString> residentKey;
    std::optional<bool> requireResidentKey;
    std::optional<QString> userVerification;
    bool operator==(const AuthenticatorSelectionEntity&) const = default;
};

// The options of a new passkey, as the server gave them.
struct PasskeyRegisterEntity {
    std::optional<RelyingPartyEntity> rp;
    std::optional<PasskeyUserEntity> user;
    std::optional<QString> challenge;
    std::optional<QList<PublicKeyParamEntity>> pubKeyCredParams;
    std::optional<qint64> timeout;
    // Kept as raw JSON, unlike the typed parameters above, so equality here is that of
    // common::Json.
    std::optional<QList<common::Json>> excludeCredentials;
    std::optional<AuthenticatorSelectionEntity> authenticatorSelection;
    std::optional<QString> attestation;
    bool operator==(const PasskeyRegisterEntity&) const = default;
};

}  // namespace super_domain
