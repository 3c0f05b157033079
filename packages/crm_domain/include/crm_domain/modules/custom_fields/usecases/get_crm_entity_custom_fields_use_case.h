/*
 * Loads the custom-field definitions for one kind of record, already sorted by group and then by
 * field order.
 */
#pragma once

#include "common/use_case.h"
#include "crm_domain/modules/custom_fields/repositories/crm_custom_fields_repository.h"

namespace crm_domain {

class GetCrmEntityCustomFieldsUseCase : public common::UseCase<QList<CrmCustomFieldEntity>, QString>,
                                        public common::RepositoryHolder<CrmCustomFieldsRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    // `entityType` is the kind as text, such as "contact" or "company", not a record's id.
    QCoro::Task<common::Result<QList<CrmCustomFieldEntity>>> call(QString entityType) override {
        return m_repository->getEntityFields(std::move(entityType));
    }
};

}  // namespace crm_domain
