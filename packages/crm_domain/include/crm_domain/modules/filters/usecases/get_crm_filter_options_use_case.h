/*
 * Loads one of the CRM's option lists, chosen by the kind passed in.
 */
#pragma once

#include "common/use_case.h"
#include "crm_domain/modules/filters/repositories/crm_filter_options_repository.h"

namespace crm_domain {

class GetCrmFilterOptionsUseCase : public common::UseCase<QList<CrmFilterOptionEntity>, CrmFilterOptionKind>,
                                   public common::RepositoryHolder<CrmFilterOptionsRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<QList<CrmFilterOptionEntity>>> call(CrmFilterOptionKind kind) override {
        // Order depends on the kind: countries come by label from every page, the other lists in
        // the answer's order.
        return m_repository->getOptions(kind);
    }
};

}  // namespace crm_domain
