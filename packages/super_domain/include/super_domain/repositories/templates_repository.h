/*
 * Declares the abstract source of message templates, whose single call gives the whole list or a
 * failure.
 */
#pragma once

#include <qcoro/qcorotask.h>
#include <QList>

#include "common/result.h"
#include "super_domain/entities/template_entity.h"

namespace super_domain {

class TemplatesRepository {
public:
    virtual ~TemplatesRepository() = default;
    virtual QCoro::Task<common::Result<QList<TemplateEntity>>> getSupportedTemplates() = 0;
};

}  // namespace super_domain
