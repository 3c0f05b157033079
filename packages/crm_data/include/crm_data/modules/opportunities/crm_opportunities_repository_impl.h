#pragma once

#include <memory>

#include "crm_data/crm_query.h"
#include "crm_data/modules/opportunities/sources/remote/crm_opportunities_api_service.h"
#include "crm_domain/modules/opportunities/repositories/crm_opportunities_repository.h"

namespace crm_data {

class CrmOpportunitiesRepositoryImpl : public crm_domain::CrmOpportunitiesRepository {
public:
    explicit CrmOpportunitiesRepositoryImpl(std::shared_ptr<CrmOpportunitiesApiService> api) : m_api(std::move(api)) {}

    QCoro::Task<common::Result<crm_domain::CrmOpportunitiesPageEntity>> getOpportunities(
        crm_domain::CrmOpportunityFilters filters, std::optional<QString> ordering, std::optional<qint64> page,
        qint64 perPage, qint64 pipelineId, std::optional<QString> search) override;
    QCoro::Task<common::Result<crm_domain::CrmOpportunityDetailEntity>> getOpportunity(qint64 id) override;
    QCoro::Task<common::Result<crm_domain::CrmOpportunityEntity>> createOpportunity(
        crm_domain::CrmNewOpportunity opportunity) override;
    QCoro::Task<common::Result<crm_domain::CrmOpportunityDetailEntity>> updateOpportunity(
        qint64 id, crm_domain::CrmOpportunityChange change) override;
    QCoro::Task<common::Result<crm_domain::CrmOpportunityDetailEntity>> updateCustomFields(
        qint64 id, QList<crm_domain::CrmCustomFieldValue> values) override;
    QCoro::Task<common::Result<crm_domain::CrmOpportunityDetailEntity>> moveOpportunity(
        qint64 id, qint64 stageId, std::optional<qint64> reasonId) override;
    QCoro::Task<common::Result<QList<crm_domain::CrmOpportunityProductEntity>>> getProducts(
        qint64 opportunityId) override;
    QCoro::Task<common::Result<QList<crm_domain::CrmStageEntity>>> getStatuses(qint64 pipelineId) override;

    // The query of one page of the list, in the service's order; every set
    // goes once per member, in the order the members were added.
    static CrmQuery listQuery(const crm_domain::CrmOpportunityFilters& filters, const std::optional<QString>& ordering,
                              std::optional<qint64> page, qint64 perPage, qint64 pipelineId,
                              const std::optional<QString>& search);
    // "yyyy-MM-dd" from the date's own fields.
    static QString day(const QDate& date);
    // The bodies of the changes, key by key as the service reads them.
    static common::Json newOpportunityBody(const crm_domain::CrmNewOpportunity& opportunity);
    // Throws CrmFormatError with CrmPhoneDigits' message for a phone it refuses.
    static common::Json changeBody(const crm_domain::CrmOpportunityChange& change);
    static common::Json customFieldValuesBody(const QList<crm_domain::CrmCustomFieldValue>& values);
    static common::Json moveBody(qint64 stageId, std::optional<qint64> reasonId);
    // The opportunity of an answer, or "Not an opportunity" thrown.
    static crm_domain::CrmOpportunityDetailEntity detailOf(const common::Json& answer);

private:
    std::shared_ptr<CrmOpportunitiesApiService> m_api;
};

}  // namespace crm_data
