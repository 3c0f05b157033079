/*
 * Creates an opportunity through the repository and gives back its list row, not the detail
 * record.
 */
#pragma once

#include "common/use_case.h"
#include "crm_domain/modules/opportunities/repositories/crm_opportunities_repository.h"

namespace crm_domain {

class CreateCrmOpportunityUseCase : public common::UseCase<CrmOpportunityEntity, CrmNewOpportunity>,
                                    public common::RepositoryHolder<CrmOpportunitiesRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<CrmOpportunityEntity>> call(CrmNewOpportunity opportunity) override {
        // This is no coroutine: the request lives on in the repository's by-value parameter.
        return m_repository->createOpportunity(std::move(opportunity));
    }
};

}  // namespace crm_domain
