#pragma once

#include <optional>

#include <QString>

namespace super_domain {

struct OrganizationEntity {
    qint64 id = 0;
    QString name;
    QString domainName;
    std::optional<QString> imageUrl;

    bool operator==(const OrganizationEntity&) const = default;
    QString toString() const;
};

// One sign-in method of an organisation, by the server's name.
struct AuthMethodEntity {
    QString authName;
    bool enabled = false;

    bool operator==(const AuthMethodEntity&) const = default;
    QString toString() const;
};

// The state of the CRM calls integration and its companion mobile application.
struct CrmIntegrationEntity {
    bool isActive = false;
    std::optional<QString> version;
    std::optional<QString> downloadUrl;

    bool operator==(const CrmIntegrationEntity&) const = default;
    QString toString() const;
};

// The current organisation: its domain name and id, each possibly unknown.
struct CurrentOrganization {
    std::optional<QString> domainName;
    std::optional<qint64> organizationId;

    bool operator==(const CurrentOrganization&) const = default;
};

}  // namespace super_domain
