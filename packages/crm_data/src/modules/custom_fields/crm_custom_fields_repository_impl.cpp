#include "crm_data/modules/custom_fields/crm_custom_fields_repository_impl.h"

#include "crm_data/crm_guard.h"
#include "crm_data/modules/custom_fields/crm_custom_field_reader.h"

namespace crm_data {

using common::Json;
using common::Result;
using crm_domain::CrmCustomFieldEntity;

QList<CrmCustomFieldEntity> CrmCustomFieldsRepositoryImpl::pipelineFieldsOf(const Json& answer) {
    QList<CrmCustomFieldEntity> fields;
    if (!answer.is_object()) return fields;
    const Json& lists = common::json::at(answer, "fields");
    if (!lists.is_object()) return fields;
    QSet<qint64> seen;
    for (const char* key : {"pipeline", "domain", "global"})
        collectCustomFields(common::json::at(lists, key), fields, seen);
    sortCustomFields(fields);
    return fields;
}

QCoro::Task<Result<QList<CrmCustomFieldEntity>>> CrmCustomFieldsRepositoryImpl::getEntityFields(QString entityType) {
    return crmGuarded<QList<CrmCustomFieldEntity>>(
        QStringLiteral("getEntityFields"), CrmErrorLog::withBody,
        [api = m_api, entityType]() -> QCoro::Task<QList<CrmCustomFieldEntity>> {
            QList<CrmCustomFieldEntity> fields;
            QSet<qint64> seen;
            for (qint64 page = 1; page <= kMaxPages; ++page) {
                const Json answer = co_await api->getFields(entityType, page);
                collectCustomFields(answer.is_object() ? common::json::at(answer, "results") : answer, fields, seen);
                if (!answer.is_object() || common::json::at(answer, "next").is_null()) break;
            }
            sortCustomFields(fields);
            co_return fields;
        });
}

QCoro::Task<Result<QList<CrmCustomFieldEntity>>> CrmCustomFieldsRepositoryImpl::getPipelineFields(qint64 pipelineId) {
    return crmGuarded<QList<CrmCustomFieldEntity>>(
        QStringLiteral("getPipelineFields"), CrmErrorLog::withBody,
        [api = m_api, pipelineId]() -> QCoro::Task<QList<CrmCustomFieldEntity>> {
            const Json answer = co_await api->getByPipeline(pipelineId);
            co_return pipelineFieldsOf(answer);
        });
}

}  // namespace crm_data
