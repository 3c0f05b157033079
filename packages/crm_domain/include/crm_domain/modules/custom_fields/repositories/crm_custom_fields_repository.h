#pragma once

#include <qcoro/qcorotask.h>
#include <QList>

#include "common/result.h"
#include "crm_domain/modules/custom_fields/entities/crm_custom_field_entity.h"

namespace crm_domain {

// The custom-field definitions, sorted by group order, then by their own
// order. Failures come back as values.
class CrmCustomFieldsRepository {
public:
    virtual ~CrmCustomFieldsRepository() = default;

    // The active, not deleted fields of a kind of record ("contact", "company").
    virtual QCoro::Task<common::Result<QList<CrmCustomFieldEntity>>> getEntityFields(QString entityType) = 0;
    // The fields of the opportunities of one pipeline.
    virtual QCoro::Task<common::Result<QList<CrmCustomFieldEntity>>> getPipelineFields(qint64 pipelineId) = 0;
};

}  // namespace crm_domain
