/*
 * Reads a single page of a pipeline's opportunities. The next page is not followed here: the
 * caller puts the answer's next number into the page parameter and calls again.
 */
#pragma once

#include "common/use_case.h"
#include "crm_domain/modules/opportunities/repositories/crm_opportunities_repository.h"

namespace crm_domain {

struct GetCrmOpportunitiesUseCaseParams {
    qint64 pipelineId = 0;
    std::optional<QString> search;    // none rather than an empty text
    std::optional<QString> ordering;  // the service's key, "-" first for descending
    CrmOpportunityFilters filters;
    std::optional<qint64> page;  // none for the first
    qint64 perPage = 50;
};

class GetCrmOpportunitiesUseCase : public common::UseCase<CrmOpportunitiesPageEntity, GetCrmOpportunitiesUseCaseParams>,
                                   public common::RepositoryHolder<CrmOpportunitiesRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<CrmOpportunitiesPageEntity>> call(GetCrmOpportunitiesUseCaseParams p) override {
        // The repository's order differs from the struct's. Ordering and search have the same
        // type, as do perPage and pipelineId, so swapping either pair would still compile.
        return m_repository->getOpportunities(std::move(p.filters), std::move(p.ordering), p.page, p.perPage,
                                              p.pipelineId, std::move(p.search));
    }
};

}  // namespace crm_domain
