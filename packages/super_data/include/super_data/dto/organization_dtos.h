/*
 * Holds the answers about organisations, their sign-in methods and the integration configuration,
 * and the templates, as comparable value types. The organisation entries reuse the record from the
 * current-user header. The answers can only be read from JSON; the template record can also be
 * written back.
 */
#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "super_data/dto/current_user_dtos.h"

namespace super_data {

struct OrganizationResponseApiDto {
    std::optional<qint64> count;
    // An absent list and an empty one are different values: std::nullopt does not equal an engaged
    // empty QList, so check for presence before iterating.
    std::optional<QList<OrganizationApiDto>> organizationList;

    static OrganizationResponseApiDto fromJson(const common::Json& json);
    bool operator==(const OrganizationResponseApiDto&) const = default;
};

struct AuthMethodApiDto {
    QString method;
    bool enabled = false;

    static AuthMethodApiDto fromJson(const common::Json& json);
    bool operator==(const AuthMethodApiDto&) const = default;
};

struct OrganizationInfoApiDto {
    // Unlike the optional list above, this cannot tell a missing list from an empty one.
    QList<AuthMethodApiDto> authMethods;

    static OrganizationInfoApiDto fromJson(const common::Json& json);
    bool operator==(const OrganizationInfoApiDto&) const = default;
};

struct MobileAppDto {
    std::optional<QString> versionName;
    std::optional<qint64> versionCode;
    std::optional<qint64> size;
    std::optional<QString> downloadUrl;

    static MobileAppDto fromJson(const common::Json& json);
    bool operator==(const MobileAppDto&) const = default;
};

struct IntegrationConfigDto {
    std::optional<qint64> id;
    bool isActive = false;
    std::optional<QString> pipelineKind;
    std::optional<MobileAppDto> mobileApp;

    static IntegrationConfigDto fromJson(const common::Json& json);
    bool operator==(const IntegrationConfigDto&) const = default;
};

// One template of the templates asset.
struct TemplateApiDto {
    // Test presence with has_value(), since an id of 0 is still a present value.
    std::optional<qint64> idTemplate;
    std::optional<QString> titleKey;
    std::optional<QString> templateType;
    std::optional<QString> subject;
    std::optional<QString> body;

    static TemplateApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const TemplateApiDto&) const = default;
};

}  // namespace super_data
