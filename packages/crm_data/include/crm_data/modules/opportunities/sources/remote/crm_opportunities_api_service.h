#pragma once

#include <qcoro/qcorotask.h>
#include <QList>
#include <QPair>

#include "common/http/http_client.h"
#include "crm_data/models/crm_opportunity_api_dto.h"

namespace crm_data {

// The opportunities of the CRM service, on a "crm_dio" client of its own.
class CrmOpportunitiesApiService {
public:
    static constexpr qint64 kProductsPerPage = 100;

    explicit CrmOpportunitiesApiService(common::HttpClientPtr client) : m_client(std::move(client)) {}

    // The client it took at its first lookup, for good.
    const common::HttpClientPtr& client() const { return m_client; }

    // GET "opportunities" with the query as given.
    QCoro::Task<CrmOpportunitiesPageApiDto> getOpportunities(QList<QPair<QString, QString>> query);
    // GET "opportunities/<id>": the answer as it came.
    QCoro::Task<common::Json> getOpportunity(qint64 id);
    // GET "opportunities/products" of one opportunity: the answer as it came.
    QCoro::Task<common::Json> getProducts(qint64 opportunityId, qint64 perPage);
    // GET "opportunities-statuses/list" of one pipeline: the answer as it came.
    QCoro::Task<common::Json> getStatuses(qint64 pipelineId);

    // POST "opportunities": the new opportunity's row.
    QCoro::Task<CrmOpportunityApiDto> createOpportunity(common::Json body);
    // PATCH "opportunities/<id>"; the answer is not read.
    QCoro::Task<> update(qint64 id, common::Json body);
    // PATCH "opportunities/<id>/custom-field-values"; the answer is not read.
    QCoro::Task<> updateCustomFieldValues(qint64 id, common::Json body);
    // POST "opportunities/<id>/move"; the answer is not read.
    QCoro::Task<> move(qint64 id, common::Json body);

private:
    common::HttpClientPtr m_client;
};

}  // namespace crm_data
