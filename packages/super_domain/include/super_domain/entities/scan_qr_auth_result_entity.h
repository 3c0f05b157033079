#pragma once

#include <optional>

#include <QString>

namespace super_domain {

// The device that asks to sign in by a QR code.
struct WebDeviceEntity {
    std::optional<QString> deviceName;
    std::optional<QString> ipAddress;
    std::optional<QString> city;
    std::optional<QString> countryCode;
    std::optional<QString> userAgentSummary;

    bool operator==(const WebDeviceEntity&) const = default;
};

// What a scanned QR sign-in asks for.
struct ScanQrAuthResultEntity {
    std::optional<QString> status;
    std::optional<WebDeviceEntity> webDevice;
    std::optional<QString> organizationName;
    std::optional<QString> expiresAt;  // as the service sent it

    bool operator==(const ScanQrAuthResultEntity&) const = default;
};

}  // namespace super_domain
