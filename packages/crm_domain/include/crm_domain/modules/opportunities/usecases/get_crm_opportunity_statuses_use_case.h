/*
 * Reads a pipeline's stages in their order. The id is the pipeline's, not an opportunity's, and as
 * both are qint64 the compiler won't catch a mix-up.
 */
#pragma once

#include "common/use_case.h"
#include "crm_domain/modules/opportunities/repositories/crm_opportunities_repository.h"

namespace crm_domain {

class GetCrmOpportunityStatusesUseCase : public common::UseCase<QList<CrmStageEntity>, qint64>,
                                         public common::RepositoryHolder<CrmOpportunitiesRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<QList<CrmStageEntity>>> call(qint64 pipelineId) override {
        return m_repository->getStatuses(pipelineId);
    }
};

}  // namespace crm_domain
