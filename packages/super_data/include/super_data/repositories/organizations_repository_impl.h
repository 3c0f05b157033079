/*
 * Declares the repository that looks up organisations and their sign-in methods, checks the CRM
 * integration and remembers which organisation is current. The lookups answer with a Result, while
 * the current organisation is returned as a plain value, so a caller cannot be handed a failure
 * for it.
 */
#pragma once

#include <memory>

#include <QStringList>

#include "common/session/auth_session.h"
#include "common/storage/secure_storage.h"
#include "super_data/api/organizations_api_service.h"
#include "super_domain/repositories/organizations_repository.h"

namespace super_data {

super_domain::OrganizationEntity toEntity(const OrganizationApiDto& dto);

// Keeps the current organisation in memory and under "organization" and
// "organization_id" in the credential store.
class OrganizationsRepositoryImpl : public super_domain::OrganizationsRepository {
public:
    OrganizationsRepositoryImpl(std::shared_ptr<OrganizationsApiService> api,
                                std::shared_ptr<OrganizationSettingsApiService> settingsApi,
                                common::SecureStoragePtr storage, std::shared_ptr<common::AuthSession> session)
        : m_api(std::move(api)),
          m_settingsApi(std::move(settingsApi)),
          m_storage(std::move(storage)),
          m_session(std::move(session)) {}

    QCoro::Task<common::Result<QList<super_domain::OrganizationEntity>>> getAllOrganizations(QString email) override;
    QCoro::Task<common::Result<QList<super_domain::AuthMethodEntity>>> getAuthMethods(QString domainName) override;
    // With no token the API service leaves the SAAS-APP-TOKEN header out of the request instead of
    // sending it empty.
    QCoro::Task<common::Result<super_domain::CrmIntegrationEntity>> validateCrmIntegration(
        std::optional<QString> token) override;
    QCoro::Task<super_domain::CurrentOrganization> getCurrentOrganization() override;
    // The domain is required but the id may be none, so the current organisation can be known by
    // its domain alone.
    QCoro::Task<> setCurrentOrganization(QString domainName, std::optional<qint64> organizationId) override;

    // The credential store's keys that getCurrentOrganization reads.
    static QStringList storedKeys();

private:
    void cache(const super_domain::CurrentOrganization& organization);

    std::shared_ptr<OrganizationsApiService> m_api;
    std::shared_ptr<OrganizationSettingsApiService> m_settingsApi;
    common::SecureStoragePtr m_storage;
    std::shared_ptr<common::AuthSession> m_session;
    // None means that nothing is held in memory yet, which differs from holding an organisation
    // whose fields are empty.
    std::optional<super_domain::CurrentOrganization> m_current;
};

}  // namespace super_data
