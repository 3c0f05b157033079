/*
 * Fetches one page of companies by passing the search, page number and page size to the
 * repository.
 */
#pragma once

#include "common/use_case.h"
#include "crm_domain/modules/contacts/repositories/crm_contacts_repository.h"
#include "crm_domain/modules/contacts/usecases/crm_records_page_use_case_params.h"

namespace crm_domain {

class GetCrmCompaniesUseCase
    : public common::UseCase<CrmRecordsPageEntity<CrmCompanyListItemEntity>, CrmRecordsPageUseCaseParams>,
      public common::RepositoryHolder<CrmContactsRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<CrmRecordsPageEntity<CrmCompanyListItemEntity>>> call(
        CrmRecordsPageUseCaseParams p) override {
        // The repository's task is returned without co_await, so its Result, failure included,
        // reaches the caller unchanged.
        return m_repository->getCompanies(std::move(p.search), p.page, p.perPage);
    }
};

}  // namespace crm_domain
