#pragma once

#include <memory>

#include "crm_data/modules/lifecycle/sources/remote/crm_lifecycle_api_service.h"
#include "crm_domain/modules/lifecycle/repositories/crm_lifecycle_repository.h"

namespace crm_data {

class CrmLifecycleRepositoryImpl : public crm_domain::CrmLifecycleRepository {
public:
    explicit CrmLifecycleRepositoryImpl(std::shared_ptr<CrmLifecycleApiService> api) : m_api(std::move(api)) {}

    QCoro::Task<common::Result<QList<crm_domain::CrmLifecycleDomainEntity>>> getDomains() override;

    // The enabled domains of an answer (enabled true or none), mapped and
    // ordered by position (none counts as 0).
    static QList<crm_domain::CrmLifecycleDomainEntity> domainsOf(const QList<CrmLifecycleDomainApiDto>& answer);

private:
    std::shared_ptr<CrmLifecycleApiService> m_api;
};

}  // namespace crm_data
