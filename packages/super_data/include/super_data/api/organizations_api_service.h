#pragma once

#include <optional>

#include "common/http/http_client.h"
#include "super_data/dto/organization_dtos.h"

namespace super_data {

// Organisation endpoints of the core service (client "super_platform_main_dio").
class OrganizationsApiService {
public:
    explicit OrganizationsApiService(common::HttpClientPtr client) : m_client(std::move(client)) {}
    QCoro::Task<OrganizationResponseApiDto> getOrganizationsByEmail(common::Json body, std::optional<int> page);
    // The domain goes into the path as one encoded segment.
    QCoro::Task<OrganizationInfoApiDto> getAuthMethods(QString domainName);
    const common::HttpClientPtr& client() const { return m_client; }

private:
    common::HttpClientPtr m_client;
};

// The CRM calls-integration configuration (client "crm_main_dio").
class OrganizationSettingsApiService {
public:
    explicit OrganizationSettingsApiService(common::HttpClientPtr client) : m_client(std::move(client)) {}
    QCoro::Task<IntegrationConfigDto> validateCrmIntegration(std::optional<QString> token);
    const common::HttpClientPtr& client() const { return m_client; }

private:
    common::HttpClientPtr m_client;
};

}  // namespace super_data
