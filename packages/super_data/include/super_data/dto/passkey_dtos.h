/*
 * Models the WebAuthn registration exchange: the options a client needs to create a credential,
 * then the answer once the new credential is verified. The options record is the root and nests
 * the relying party, user, accepted algorithms and authenticator demands. Absent keys stay apart
 * from empty or false values, because the optional members keep that difference.
 */
#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "common/json.h"

// Wire records of the passkey registration; every key is optional unless said.
namespace super_data {

struct RelyingPartyApiDto {
    std::optional<QString> name;
    std::optional<QString> id;
    static RelyingPartyApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const RelyingPartyApiDto&) const = default;
};

struct PasskeyUserApiDto {
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<QString> displayName;
    static PasskeyUserApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const PasskeyUserApiDto&) const = default;
};

struct PublicKeyParamApiDto {
    std::optional<QString> type;
    // Signed because COSE algorithm identifiers can be negative, such as -7 for ES256; an unsigned
    // type would corrupt them.
    std::optional<qint64> alg;
    static PublicKeyParamApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const PublicKeyParamApiDto&) const = default;
};

struct AuthenticatorSelectionApiDto {
    std::optional<QString> residentKey;
    // Has three states: testing the optional itself asks only whether a value is present, so an
    // engaged false still tests true. Dereference it for the value.
    std::optional<bool> requireResidentKey;
    std::optional<QString> userVerification;
    static AuthenticatorSelectionApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const AuthenticatorSelectionApiDto&) const = default;
};

struct PasskeyRegisterApiDto {
    std::optional<RelyingPartyApiDto> rp;
    std::optional<PasskeyUserApiDto> user;
    std::optional<QString> challenge;
    // Order matters and must be kept: WebAuthn ranks these from most to least preferred, and
    // equality on the list depends on order too.
    std::optional<QList<PublicKeyParamApiDto>> pubKeyCredParams;
    std::optional<qint64> timeout;
    // Entries stay as raw JSON, so their shape is not expressed by a type here and whoever uses
    // them must check it.
    std::optional<QList<common::Json>> excludeCredentials;
    std::optional<AuthenticatorSelectionApiDto> authenticatorSelection;
    std::optional<QString> attestation;
    static PasskeyRegisterApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const PasskeyRegisterApiDto&) const = default;
};

struct VerifyRegisterResponseApiDto {
    // The one member here that is not optional; 0 is the value of a default-built record.
    qint64 id = 0;
    std::optional<QString> name;
    static VerifyRegisterResponseApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    QString toString() const;
    bool operator==(const VerifyRegisterResponseApiDto&) const = default;
};

}  // namespace super_data
