/*
 * Fetches one page of contacts, taking the same query struct as the company list.
 */
#pragma once

#include "common/use_case.h"
#include "crm_domain/modules/contacts/repositories/crm_contacts_repository.h"
#include "crm_domain/modules/contacts/usecases/crm_records_page_use_case_params.h"

namespace crm_domain {

class GetCrmContactsUseCase
    : public common::UseCase<CrmRecordsPageEntity<CrmContactListItemEntity>, CrmRecordsPageUseCaseParams>,
      public common::RepositoryHolder<CrmContactsRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<CrmRecordsPageEntity<CrmContactListItemEntity>>> call(
        CrmRecordsPageUseCaseParams p) override {
        // Only the search text is worth moving; page and perPage are plain numbers. With default
        // params this asks for the first page of 50.
        return m_repository->getContacts(std::move(p.search), p.page, p.perPage);
    }
};

}  // namespace crm_domain
