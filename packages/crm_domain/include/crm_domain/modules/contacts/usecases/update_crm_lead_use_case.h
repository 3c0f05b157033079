/*
 * Sends one change to a lead and returns the lead as read back, through the repository's single
 * task.
 */
#pragma once

#include "common/use_case.h"
#include "crm_domain/modules/contacts/repositories/crm_contacts_repository.h"

namespace crm_domain {

struct UpdateCrmLeadUseCaseParams {
    qint64 leadId = 0;
    CrmLeadChange change;
};

class UpdateCrmLeadUseCase : public common::UseCase<CrmLeadDetailEntity, UpdateCrmLeadUseCaseParams>,
                             public common::RepositoryHolder<CrmContactsRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<CrmLeadDetailEntity>> call(UpdateCrmLeadUseCaseParams p) override {
        // The change is moved because the repository takes it by value; `p` is not used again
        // after this.
        return m_repository->updateLead(p.leadId, std::move(p.change));
    }
};

}  // namespace crm_domain
