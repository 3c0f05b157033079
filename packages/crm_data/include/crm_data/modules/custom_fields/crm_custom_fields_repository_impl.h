#pragma once

#include <memory>

#include "crm_data/modules/custom_fields/sources/remote/crm_custom_fields_api_service.h"
#include "crm_domain/modules/custom_fields/repositories/crm_custom_fields_repository.h"

namespace crm_data {

// The field list of a kind of record comes in pages of 200, one after
// another while "next" is set, ten at most; a failing page fails them all.
class CrmCustomFieldsRepositoryImpl : public crm_domain::CrmCustomFieldsRepository {
public:
    static constexpr qint64 kMaxPages = 10;

    explicit CrmCustomFieldsRepositoryImpl(std::shared_ptr<CrmCustomFieldsApiService> api) : m_api(std::move(api)) {}

    QCoro::Task<common::Result<QList<crm_domain::CrmCustomFieldEntity>>> getEntityFields(QString entityType) override;
    QCoro::Task<common::Result<QList<crm_domain::CrmCustomFieldEntity>>> getPipelineFields(qint64 pipelineId) override;

    // The fields of a pipeline answer: its lists "pipeline", "domain" and
    // "global" in this order, the first definition of an id kept, sorted.
    static QList<crm_domain::CrmCustomFieldEntity> pipelineFieldsOf(const common::Json& answer);

private:
    std::shared_ptr<CrmCustomFieldsApiService> m_api;
};

}  // namespace crm_data
