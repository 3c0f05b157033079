#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QList>

#include "common/result.h"
#include "crm_domain/modules/lifecycle/entities/crm_lifecycle_entities.h"
#include "crm_domain/modules/opportunities/entities/crm_opportunity_change.h"
#include "crm_domain/modules/opportunities/entities/crm_opportunity_detail_entity.h"
#include "crm_domain/modules/opportunities/entities/crm_opportunity_entity.h"

namespace crm_domain {

// The opportunities of the CRM service. Failures come back as values.
class CrmOpportunitiesRepository {
public:
    virtual ~CrmOpportunitiesRepository() = default;

    // One page of a pipeline's opportunities.
    virtual QCoro::Task<common::Result<CrmOpportunitiesPageEntity>> getOpportunities(CrmOpportunityFilters filters,
                                                                                     std::optional<QString> ordering,
                                                                                     std::optional<qint64> page,
                                                                                     qint64 perPage, qint64 pipelineId,
                                                                                     std::optional<QString> search) = 0;
    virtual QCoro::Task<common::Result<CrmOpportunityDetailEntity>> getOpportunity(qint64 id) = 0;
    // The new opportunity as a list row.
    virtual QCoro::Task<common::Result<CrmOpportunityEntity>> createOpportunity(CrmNewOpportunity opportunity) = 0;
    // The changes send their change, then read the whole record back: a
    // read-back that fails after the change was taken gives a
    // CrmChangeNotReloadedFailure.
    virtual QCoro::Task<common::Result<CrmOpportunityDetailEntity>> updateOpportunity(qint64 id,
                                                                                      CrmOpportunityChange change) = 0;
    virtual QCoro::Task<common::Result<CrmOpportunityDetailEntity>> updateCustomFields(
        qint64 id, QList<CrmCustomFieldValue> values) = 0;
    virtual QCoro::Task<common::Result<CrmOpportunityDetailEntity>> moveOpportunity(qint64 id, qint64 stageId,
                                                                                    std::optional<qint64> reasonId) = 0;
    // The first 100 product lines of an opportunity.
    virtual QCoro::Task<common::Result<QList<CrmOpportunityProductEntity>>> getProducts(qint64 opportunityId) = 0;
    // The stages of a pipeline, by order.
    virtual QCoro::Task<common::Result<QList<CrmStageEntity>>> getStatuses(qint64 pipelineId) = 0;
};

}  // namespace crm_domain
