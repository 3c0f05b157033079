#pragma once

#include <qcoro/qcorotask.h>
#include <QList>

#include "common/result.h"
#include "crm_domain/modules/lifecycle/entities/crm_lifecycle_entities.h"

namespace crm_domain {

// The lifecycle tree of the CRM service. Failures come back as values.
class CrmLifecycleRepository {
public:
    virtual ~CrmLifecycleRepository() = default;

    // The enabled domains by position, with their pipelines and stages.
    virtual QCoro::Task<common::Result<QList<CrmLifecycleDomainEntity>>> getDomains() = 0;
};

}  // namespace crm_domain
