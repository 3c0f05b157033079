/*
 * Maps each opportunity operation to one HTTP call. Lists and new opportunities are parsed into
 * DTOs here, while details, products and statuses are returned as raw JSON for the repository's
 * parsers. The three changing calls return nothing, so a caller that needs the new state has to
 * fetch the opportunity again.
 */
#include "crm_data/modules/opportunities/sources/remote/crm_opportunities_api_service.h"

#include "crm_data/crm_query.h"

namespace crm_data {

// The query arrives complete, and the repository's listQuery decides its names and formats.
QCoro::Task<CrmOpportunitiesPageApiDto> CrmOpportunitiesApiService::getOpportunities(
    QList<QPair<QString, QString>> query) {
    const auto response = co_await m_client->get(QStringLiteral("opportunities"), std::move(query));
    co_return CrmOpportunitiesPageApiDto::fromJson(response.data);
}

// Raw JSON, because the fields of a detail come in several shapes that CrmOpportunityDetailParser
// sorts out.
QCoro::Task<common::Json> CrmOpportunitiesApiService::getOpportunity(qint64 id) {
    const auto response = co_await m_client->get(QStringLiteral("opportunities/") + QString::number(id));
    co_return response.data;
}

// Products are filtered by a query parameter instead of a path below the opportunity, and no page
// number is sent.
QCoro::Task<common::Json> CrmOpportunitiesApiService::getProducts(qint64 opportunityId, qint64 perPage) {
    const auto response = co_await m_client->get(
        QStringLiteral("opportunities/products"),
        CrmQuery().number(QStringLiteral("opportunity"), opportunityId).number(QStringLiteral("per_page"), perPage));
    co_return response.data;
}

QCoro::Task<common::Json> CrmOpportunitiesApiService::getStatuses(qint64 pipelineId) {
    const auto response = co_await m_client->get(QStringLiteral("opportunities-statuses/list"),
                                                 CrmQuery().number(QStringLiteral("pipeline"), pipelineId));
    co_return response.data;
}

QCoro::Task<CrmOpportunityApiDto> CrmOpportunitiesApiService::createOpportunity(common::Json body) {
    const auto response = co_await m_client->post(QStringLiteral("opportunities"), std::move(body));
    co_return CrmOpportunityApiDto::fromJson(response.data);
}

QCoro::Task<> CrmOpportunitiesApiService::update(qint64 id, common::Json body) {
    co_await m_client->patch(QStringLiteral("opportunities/") + QString::number(id), std::move(body));
}

// Custom field values have a path of their own and do not go through update.
QCoro::Task<> CrmOpportunitiesApiService::updateCustomFieldValues(qint64 id, common::Json body) {
    co_await m_client->patch(QStringLiteral("opportunities/%1/custom-field-values").arg(id), std::move(body));
}

// A move is a POST to its own path, unlike the two PATCH changes above.
QCoro::Task<> CrmOpportunitiesApiService::move(qint64 id, common::Json body) {
    co_await m_client->post(QStringLiteral("opportunities/%1/move").arg(id), std::move(body));
}

}  // namespace crm_data
