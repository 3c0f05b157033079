#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "common/json.h"

// Wire records of the identity endpoints. Readers fail with common::TypeError
// when a required key is missing or a value has the wrong type; writers emit
// every key, an absent value as null.
namespace auth_data {

// The answer of every sign-in and of the token refresh.
struct AccessTokenApiDto {
    QString access;
    std::optional<QString> refresh;
    std::optional<qint64> organizationId;

    static AccessTokenApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const AccessTokenApiDto&) const = default;
};

// The answer to a request for an e-mail one-time code.
struct OtpRequestApiDto {
    std::optional<QString> maskedDestination;
    std::optional<qint64> waitingTime;
    QString otpAccessToken;
    bool sent = false;

    static OtpRequestApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const OtpRequestApiDto&) const = default;
};

// The answer to the start of a Google, Microsoft Entra ID or Apple sign-in.
struct SocialProviderApiDto {
    QString provider;
    std::optional<QString> authUrl;
    std::optional<QString> state;

    static SocialProviderApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const SocialProviderApiDto&) const = default;
};

// The challenge of a passkey sign-in.
struct PasskeyResponseApiDto {
    std::optional<QString> challenge;
    std::optional<QString> challengeId;
    std::optional<QString> relyingPartyId;
    std::optional<QString> userVerification;
    std::optional<QList<QString>> allowCredentials;

    static PasskeyResponseApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const PasskeyResponseApiDto&) const = default;
};

}  // namespace auth_data
