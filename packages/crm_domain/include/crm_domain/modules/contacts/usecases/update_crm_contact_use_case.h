/*
 * Sends one change to a contact; the result is the full contact read back, not just the changed
 * part.
 */
#pragma once

#include "common/use_case.h"
#include "crm_domain/modules/contacts/repositories/crm_contacts_repository.h"

namespace crm_domain {

struct UpdateCrmContactUseCaseParams {
    // The id travels beside the change, so both must be filled for the same contact; 0 is only the
    // unset default.
    qint64 contactId = 0;
    CrmContactChange change;
};

class UpdateCrmContactUseCase : public common::UseCase<CrmContactDetailEntity, UpdateCrmContactUseCaseParams>,
                                public common::RepositoryHolder<CrmContactsRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<CrmContactDetailEntity>> call(UpdateCrmContactUseCaseParams p) override {
        return m_repository->updateContact(p.contactId, std::move(p.change));
    }
};

}  // namespace crm_domain
