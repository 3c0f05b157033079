/*
 * Reads the full detail record of one opportunity by its id and returns the repository's task
 * unchanged, so a failure reaches the caller as a value in the result.
 */
#pragma once

#include "common/use_case.h"
#include "crm_domain/modules/opportunities/repositories/crm_opportunities_repository.h"

namespace crm_domain {

class GetCrmOpportunityUseCase : public common::UseCase<CrmOpportunityDetailEntity, qint64>,
                                 public common::RepositoryHolder<CrmOpportunitiesRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<CrmOpportunityDetailEntity>> call(qint64 opportunityId) override {
        return m_repository->getOpportunity(opportunityId);
    }
};

}  // namespace crm_domain
