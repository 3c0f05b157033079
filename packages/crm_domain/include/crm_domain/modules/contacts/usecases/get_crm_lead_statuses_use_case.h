/*
 * Lists the statuses that a lead of a given type can have, as filter options.
 */
#pragma once

#include "common/use_case.h"
#include "crm_domain/modules/contacts/repositories/crm_contacts_repository.h"

namespace crm_domain {

class GetCrmLeadStatusesUseCase : public common::UseCase<QList<CrmFilterOptionEntity>, qint64>,
                                  public common::RepositoryHolder<CrmContactsRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    // `id` is the lead type, not the id of a lead or of a status.
    QCoro::Task<common::Result<QList<CrmFilterOptionEntity>>> call(qint64 id) override {
        return m_repository->getLeadStatuses(id);
    }
};

}  // namespace crm_domain
