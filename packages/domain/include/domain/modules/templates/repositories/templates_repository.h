#pragma once

#include <qcoro/qcorotask.h>

#include "common/result.h"
#include "domain/modules/templates/entities/template_entity.h"

namespace domain {

// The built-in templates of the program's asset and the stored ones; no
// template travels to or from a service.
class TemplatesRepository {
public:
    virtual ~TemplatesRepository() = default;
    // A missing asset is a ResourcesFailure; one that cannot be read an OtherFailure.
    virtual QCoro::Task<common::Result<QList<TemplateEntity>>> getDefaultTemplates() = 0;
    virtual QCoro::Task<QList<TemplateEntity>> getLocalTemplates() = 0;
    virtual QCoro::Task<> setDefaultTemplates(QList<TemplateEntity> templates) = 0;
    virtual QCoro::Task<> addTemplate(TemplateEntity entity) = 0;
    // Only a stored template changes.
    virtual QCoro::Task<> updateTemplate(TemplateEntity entity) = 0;
    virtual QCoro::Task<> deleteTemplate(qint64 templateId) = 0;
};

}  // namespace domain
