#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QStringList>

#include "common/result.h"
#include "crm_domain/modules/activity/entities/crm_activity_entities.h"

namespace crm_domain {

// The activity feed of the CRM service. Failures come back as values.
class CrmActivityRepository {
public:
    virtual ~CrmActivityRepository() = default;

    // One page of the feed of `categories`; the first page without a number.
    virtual QCoro::Task<common::Result<CrmActivityPageEntity>> getFeed(QStringList categories,
                                                                       std::optional<qint64> page) = 0;
};

}  // namespace crm_domain
