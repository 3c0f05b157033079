/*
 * Moves an opportunity to another stage and gives back the record read after the move. A
 * CrmChangeNotReloadedFailure means the move itself was saved, so the caller should read again,
 * not move again.
 */
#pragma once

#include "common/use_case.h"
#include "crm_domain/modules/opportunities/repositories/crm_opportunities_repository.h"

namespace crm_domain {

struct MoveCrmOpportunityUseCaseParams {
    qint64 opportunityId = 0;
    qint64 stageId = 0;
    // None when the move carries no reason.
    std::optional<qint64> reasonId;  // the lost reason
};

class MoveCrmOpportunityUseCase : public common::UseCase<CrmOpportunityDetailEntity, MoveCrmOpportunityUseCaseParams>,
                                  public common::RepositoryHolder<CrmOpportunitiesRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<CrmOpportunityDetailEntity>> call(MoveCrmOpportunityUseCaseParams p) override {
        return m_repository->moveOpportunity(p.opportunityId, p.stageId, p.reasonId);
    }
};

}  // namespace crm_domain
