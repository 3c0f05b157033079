/*
 * Declares the abstract source of organisations, their sign-in methods, the CRM check and the
 * current organisation. The lookups report failure in a common::Result, while reading or setting
 * the current organisation returns a plain task.
 */
#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>

#include "common/result.h"
#include "super_domain/entities/organization_entity.h"

namespace super_domain {

class OrganizationsRepository {
public:
    virtual ~OrganizationsRepository() = default;
    virtual QCoro::Task<common::Result<QList<OrganizationEntity>>> getAllOrganizations(QString email) = 0;
    virtual QCoro::Task<common::Result<QList<AuthMethodEntity>>> getAuthMethods(QString domainName) = 0;
    virtual QCoro::Task<common::Result<CrmIntegrationEntity>> validateCrmIntegration(std::optional<QString> token) = 0;
    // Errors of the credential store reach the caller.
    virtual QCoro::Task<CurrentOrganization> getCurrentOrganization() = 0;
    // The domain name is required but the id may be none, as in CurrentOrganization.
    virtual QCoro::Task<> setCurrentOrganization(QString domainName, std::optional<qint64> organizationId) = 0;
};

}  // namespace super_domain
