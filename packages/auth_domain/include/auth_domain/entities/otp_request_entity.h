#pragma once

#include <optional>

#include <QString>

namespace auth_domain {

// The outcome of a request for an e-mail one-time code.
struct OtpRequestEntity {
    bool sent = false;
    // The address in masked form, for display.
    std::optional<QString> maskedDestination;
    std::optional<qint64> waitingTime;
    // The key with which this device later proves the code or the link.
    QString otpAccessToken;

    bool operator==(const OtpRequestEntity&) const = default;
};

}  // namespace auth_domain
