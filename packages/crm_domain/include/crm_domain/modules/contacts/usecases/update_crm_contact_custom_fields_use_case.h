/*
 * Changes custom field values of one contact, apart from the contact's other changes, which go
 * through UpdateCrmContactUseCase.
 */
#pragma once

#include "common/use_case.h"
#include "crm_domain/modules/contacts/repositories/crm_contacts_repository.h"

namespace crm_domain {

struct UpdateCrmContactCustomFieldsUseCaseParams {
    qint64 contactId = 0;
    QList<CrmCustomFieldValue> values;
};

class UpdateCrmContactCustomFieldsUseCase
    : public common::UseCase<CrmContactDetailEntity, UpdateCrmContactCustomFieldsUseCaseParams>,
      public common::RepositoryHolder<CrmContactsRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<CrmContactDetailEntity>> call(UpdateCrmContactCustomFieldsUseCaseParams p) override {
        // `p` is this call's own copy, so moving the list out of it leaves the caller's values
        // alone unless they were moved in.
        return m_repository->updateContactCustomFields(p.contactId, std::move(p.values));
    }
};

}  // namespace crm_domain
