#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>

#include "common/result.h"
#include "crm_domain/modules/views/entities/crm_saved_view_entity.h"

namespace crm_domain {

// The saved filter views of the CRM service. Failures come back as values.
class CrmViewsRepository {
public:
    virtual ~CrmViewsRepository() = default;

    // The views of an entity type, newest first.
    virtual QCoro::Task<common::Result<QList<CrmSavedViewEntity>>> getViews(QString entity) = 0;
    // Saves a new view under a new key and gives it as the service stored it.
    virtual QCoro::Task<common::Result<CrmSavedViewEntity>> saveView(QString entity, common::Json filters,
                                                                     QString layout, QString name,
                                                                     std::optional<QString> scope) = 0;
};

}  // namespace crm_domain
