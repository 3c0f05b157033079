/*
 * Adapts the meetings service to the domain's repository interface, each read being a coroutine
 * that ends in a common::Result. The read over a span of days is paged and answers a page entity,
 * while the reads for one company, contact or opportunity answer a bare list.
 */
#pragma once

#include <memory>

#include "crm_data/modules/meetings/sources/remote/crm_meetings_api_service.h"
#include "crm_domain/modules/meetings/repositories/crm_meetings_repository.h"

namespace crm_data {

// Each operation is one request in the CRM guard, logged without the body.
class CrmMeetingsRepositoryImpl : public crm_domain::CrmMeetingsRepository {
public:
    explicit CrmMeetingsRepositoryImpl(std::shared_ptr<CrmMeetingsApiService> api) : m_api(std::move(api)) {}

    // The service sends both ends as calendar days, so the time of day does not narrow the span:
    // 23:30 on 1 May counts as 1 May.
    QCoro::Task<common::Result<crm_domain::CrmMeetingsPageEntity>> getMeetings(common::DateTime from,
                                                                               common::DateTime to,
                                                                               std::optional<QString> owner,
                                                                               std::optional<qint64> page,
                                                                               qint64 perPage) override;
    // No page can be asked for here, so the list covers just the one page of 100 the service
    // requests.
    QCoro::Task<common::Result<QList<crm_domain::CrmMeetingEntity>>> getCompanyMeetings(qint64 companyId) override;
    QCoro::Task<common::Result<QList<crm_domain::CrmMeetingEntity>>> getContactMeetings(qint64 contactId) override;
    QCoro::Task<common::Result<QList<crm_domain::CrmMeetingEntity>>> getOpportunityMeetings(
        qint64 opportunityId) override;

private:
    std::shared_ptr<CrmMeetingsApiService> m_api;
};

}  // namespace crm_data
