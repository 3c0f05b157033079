/*
 * Loads the custom-field definitions that apply to the opportunities of one pipeline.
 */
#pragma once

#include "common/use_case.h"
#include "crm_domain/modules/custom_fields/repositories/crm_custom_fields_repository.h"

namespace crm_domain {

class GetCrmPipelineCustomFieldsUseCase : public common::UseCase<QList<CrmCustomFieldEntity>, qint64>,
                                          public common::RepositoryHolder<CrmCustomFieldsRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    // Opportunity fields depend on the pipeline, so a caller must ask again when the pipeline
    // changes.
    QCoro::Task<common::Result<QList<CrmCustomFieldEntity>>> call(qint64 pipelineId) override {
        return m_repository->getPipelineFields(pipelineId);
    }
};

}  // namespace crm_domain
