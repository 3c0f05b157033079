/*
 * Changes custom field values of one lead and returns the whole lead as read back afterwards.
 */
#pragma once

#include "common/use_case.h"
#include "crm_domain/modules/contacts/repositories/crm_contacts_repository.h"

namespace crm_domain {

struct UpdateCrmLeadCustomFieldsUseCaseParams {
    qint64 leadId = 0;
    QList<CrmCustomFieldValue> values;
};

class UpdateCrmLeadCustomFieldsUseCase
    : public common::UseCase<CrmLeadDetailEntity, UpdateCrmLeadCustomFieldsUseCaseParams>,
      public common::RepositoryHolder<CrmContactsRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<CrmLeadDetailEntity>> call(UpdateCrmLeadCustomFieldsUseCaseParams p) override {
        // Two steps lie behind this one call, the change and the read-back, so a failure alone
        // does not prove that nothing was changed.
        return m_repository->updateLeadCustomFields(p.leadId, std::move(p.values));
    }
};

}  // namespace crm_domain
