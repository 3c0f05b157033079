/*
 * Sends one change to a company and answers with the whole record read back afterwards.
 */
#pragma once

#include "common/use_case.h"
#include "crm_domain/modules/contacts/repositories/crm_contacts_repository.h"

namespace crm_domain {

struct UpdateCrmCompanyUseCaseParams {
    qint64 companyId = 0;
    CrmCompanyChange change;
};

class UpdateCrmCompanyUseCase : public common::UseCase<CrmCompanyDetailEntity, UpdateCrmCompanyUseCaseParams>,
                                public common::RepositoryHolder<CrmContactsRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<CrmCompanyDetailEntity>> call(UpdateCrmCompanyUseCaseParams p) override {
        // A CrmChangeNotReloadedFailure from here means the change was taken, so the caller should
        // reload rather than send it again.
        return m_repository->updateCompany(p.companyId, std::move(p.change));
    }
};

}  // namespace crm_domain
