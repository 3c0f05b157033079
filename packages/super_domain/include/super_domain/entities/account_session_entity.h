#pragma once

#include <optional>

#include <QString>

namespace super_domain {

// One signed-in device or browser of the account. Which one is this device's
// own session is decided by the service alone (`isCurrent`).
struct AccountSessionEntity {
    std::optional<QString> id;
    std::optional<QString> deviceName;
    std::optional<QString> userAgent;
    std::optional<QString> ipAddress;
    std::optional<QString> createdAt;   // as the service sent it
    std::optional<QString> lastUsedAt;  // as the service sent it
    bool isCurrent = false;
    std::optional<QString> kind;
    std::optional<QString> authMethod;

    bool operator==(const AccountSessionEntity&) const = default;
};

}  // namespace super_domain
