/*
 * Changes one standard field of an opportunity per call and gives back the record read afterwards.
 */
#pragma once

#include "common/use_case.h"
#include "crm_domain/modules/opportunities/repositories/crm_opportunities_repository.h"

namespace crm_domain {

struct UpdateCrmOpportunityUseCaseParams {
    qint64 opportunityId = 0;
    // Nothing here checks that value suits field. A default change pairs notes with the empty
    // alternative, which asks to clear the notes.
    CrmOpportunityChange change;
};

class UpdateCrmOpportunityUseCase
    : public common::UseCase<CrmOpportunityDetailEntity, UpdateCrmOpportunityUseCaseParams>,
      public common::RepositoryHolder<CrmOpportunitiesRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<CrmOpportunityDetailEntity>> call(UpdateCrmOpportunityUseCaseParams p) override {
        return m_repository->updateOpportunity(p.opportunityId, std::move(p.change));
    }
};

}  // namespace crm_domain
