#pragma once

#include <qcoro/qcorotask.h>
#include <QList>

#include "common/result.h"
#include "crm_domain/modules/filters/entities/crm_filter_option_entities.h"

namespace crm_domain {

// The CRM's option lists and acquisition pages. Failures come back as values.
class CrmFilterOptionsRepository {
public:
    virtual ~CrmFilterOptionsRepository() = default;

    // One list, in the answer's order (countries: every page, by label).
    virtual QCoro::Task<common::Result<QList<CrmFilterOptionEntity>>> getOptions(CrmFilterOptionKind kind) = 0;
    virtual QCoro::Task<common::Result<QList<CrmSourceAssetEntity>>> getSourceAssets() = 0;
};

}  // namespace crm_domain
