/*
 * Saves custom-field values of one opportunity and gives back the whole record as read afterwards.
 * A CrmChangeNotReloadedFailure means the values were saved and only that read failed.
 */
#pragma once

#include "common/use_case.h"
#include "crm_domain/modules/opportunities/repositories/crm_opportunities_repository.h"

namespace crm_domain {

struct UpdateCrmOpportunityCustomFieldsUseCaseParams {
    qint64 opportunityId = 0;
    // An entry for field 7 with no value items clears field 7.
    QList<CrmCustomFieldValue> values;
};

class UpdateCrmOpportunityCustomFieldsUseCase
    : public common::UseCase<CrmOpportunityDetailEntity, UpdateCrmOpportunityCustomFieldsUseCaseParams>,
      public common::RepositoryHolder<CrmOpportunitiesRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<CrmOpportunityDetailEntity>> call(
        UpdateCrmOpportunityCustomFieldsUseCaseParams p) override {
        return m_repository->updateCustomFields(p.opportunityId, std::move(p.values));
    }
};

}  // namespace crm_domain
