/*
 * Loads the whole lifecycle tree in one call: the enabled domains by position, each with its
 * pipelines and their stages, so no further call is needed for the stages.
 */
#pragma once

#include "common/use_case.h"
#include "crm_domain/modules/lifecycle/repositories/crm_lifecycle_repository.h"

namespace crm_domain {

class GetCrmLifecycleDomainsUseCase : public common::UseCaseNoParams<QList<CrmLifecycleDomainEntity>>,
                                      public common::RepositoryHolder<CrmLifecycleRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<QList<CrmLifecycleDomainEntity>>> call() override { return m_repository->getDomains(); }
};

}  // namespace crm_domain
