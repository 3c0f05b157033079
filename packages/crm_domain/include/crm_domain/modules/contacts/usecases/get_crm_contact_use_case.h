/*
 * Loads one whole contact by id through the repository.
 */
#pragma once

#include "common/use_case.h"
#include "crm_domain/modules/contacts/repositories/crm_contacts_repository.h"

namespace crm_domain {

class GetCrmContactUseCase : public common::UseCase<CrmContactDetailEntity, qint64>,
                             public common::RepositoryHolder<CrmContactsRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<CrmContactDetailEntity>> call(qint64 id) override {
        // An answer that is no contact arrives here as a failed Result, "Not a contact", and is
        // passed on as it is.
        return m_repository->getContact(id);
    }
};

}  // namespace crm_domain
