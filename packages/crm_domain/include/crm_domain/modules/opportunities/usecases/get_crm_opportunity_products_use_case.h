/*
 * Reads an opportunity's product lines through the repository, 100 at most; the result is a bare
 * list, with no count or next page to tell of further lines.
 */
#pragma once

#include "common/use_case.h"
#include "crm_domain/modules/opportunities/repositories/crm_opportunities_repository.h"

namespace crm_domain {

class GetCrmOpportunityProductsUseCase : public common::UseCase<QList<CrmOpportunityProductEntity>, qint64>,
                                         public common::RepositoryHolder<CrmOpportunitiesRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<QList<CrmOpportunityProductEntity>>> call(qint64 opportunityId) override {
        return m_repository->getProducts(opportunityId);
    }
};

}  // namespace crm_domain
