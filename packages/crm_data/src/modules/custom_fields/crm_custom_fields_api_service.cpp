#include "crm_data/modules/custom_fields/sources/remote/crm_custom_fields_api_service.h"

#include "crm_data/crm_query.h"

namespace crm_data {

QCoro::Task<common::Json> CrmCustomFieldsApiService::getFields(QString entityType, qint64 page) {
    const auto response =
        co_await m_client->get(QStringLiteral("custom-fields/"), CrmQuery()
                                                                     .text(QStringLiteral("entity_type"), entityType)
                                                                     .flag(QStringLiteral("is_active"), true)
                                                                     .flag(QStringLiteral("is_deleted"), false)
                                                                     .number(QStringLiteral("page"), page)
                                                                     .number(QStringLiteral("per_page"), kPerPage));
    co_return response.data;
}

QCoro::Task<common::Json> CrmCustomFieldsApiService::getByPipeline(qint64 pipelineId) {
    const auto response =
        co_await m_client->get(QStringLiteral("custom-fields/by-pipeline/"),
                               CrmQuery()
                                   .number(QStringLiteral("pipeline"), pipelineId)
                                   .text(QStringLiteral("entity_type"), QStringLiteral("opportunity")));
    co_return response.data;
}

}  // namespace crm_data
