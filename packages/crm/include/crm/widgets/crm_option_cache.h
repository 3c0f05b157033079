#pragma once

#include <functional>
#include <memory>

#include <qcoro/qcorotask.h>
#include <QList>
#include <QMap>

#include "common/result.h"
#include "crm_domain/modules/filters/entities/crm_filter_option_entities.h"

namespace crm {

// The option lists of one record page, each fetched once: a failure answers
// an empty list and is not kept, so the next call asks again. The lists
// outlive an await, so a page closed meanwhile leaves nothing dangling.
class CrmOptionCache {
public:
    using Options = QList<crm_domain::CrmFilterOptionEntity>;
    using Fetch = std::function<QCoro::Task<common::Result<Options>>()>;

    QCoro::Task<Options> get(crm_domain::CrmFilterOptionKind kind, Fetch fetch);

private:
    std::shared_ptr<QMap<crm_domain::CrmFilterOptionKind, Options>> m_lists =
        std::make_shared<QMap<crm_domain::CrmFilterOptionKind, Options>>();
};

}  // namespace crm
