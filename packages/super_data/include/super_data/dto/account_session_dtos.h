#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "common/json.h"
#include "super_data/dto/current_user_dtos.h"

// Wire records of the device sessions and the QR approval. Every key is
// optional; a value of another JSON type fails the reading of the whole
// answer (common::TypeError). Writers emit the keys in this order.
namespace super_data {

struct AccountSessionApiDto {
    std::optional<QString> id;
    std::optional<QString> deviceName;
    std::optional<QString> userAgent;
    std::optional<QString> ipAddress;
    std::optional<QString> city;
    std::optional<QString> countryCode;
    std::optional<QString> createdAt;
    std::optional<QString> lastUsedAt;
    std::optional<QString> expiresAt;
    std::optional<bool> isCurrent;
    std::optional<QString> trustedDeviceId;
    std::optional<OrganizationApiDto> organization;
    std::optional<QString> kind;
    std::optional<ApplicationApiDto> application;
    std::optional<QString> authMethod;

    static AccountSessionApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const AccountSessionApiDto&) const = default;
};

struct ResponseAccountSessionDto {
    std::optional<QList<AccountSessionApiDto>> results;  // the key may be missing

    static ResponseAccountSessionDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const ResponseAccountSessionDto&) const = default;
};

struct WebDeviceApiDto {
    std::optional<QString> deviceName;
    std::optional<QString> ipAddress;
    std::optional<QString> city;
    std::optional<QString> countryCode;
    std::optional<QString> userAgentSummary;

    static WebDeviceApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const WebDeviceApiDto&) const = default;
};

struct ScanQrAuthResponseApiDto {
    std::optional<QString> status;
    std::optional<WebDeviceApiDto> webDevice;
    std::optional<QString> organizationName;
    std::optional<QString> expiresAt;

    static ScanQrAuthResponseApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const ScanQrAuthResponseApiDto&) const = default;
};

}  // namespace super_data
