/*
 * Changes custom field values of one company and gives back the whole company as read after the
 * change.
 */
#pragma once

#include "common/use_case.h"
#include "crm_domain/modules/contacts/repositories/crm_contacts_repository.h"

namespace crm_domain {

struct UpdateCrmCompanyCustomFieldsUseCaseParams {
    // Must be set by the caller: a 0 left here is sent on as the id.
    qint64 companyId = 0;
    QList<CrmCustomFieldValue> values;
};

class UpdateCrmCompanyCustomFieldsUseCase
    : public common::UseCase<CrmCompanyDetailEntity, UpdateCrmCompanyCustomFieldsUseCaseParams>,
      public common::RepositoryHolder<CrmContactsRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    // On success the returned entity can replace the one on screen.
    QCoro::Task<common::Result<CrmCompanyDetailEntity>> call(UpdateCrmCompanyCustomFieldsUseCaseParams p) override {
        return m_repository->updateCompanyCustomFields(p.companyId, std::move(p.values));
    }
};

}  // namespace crm_domain
