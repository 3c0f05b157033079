#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QString>

#include "common/date_time.h"
#include "common/http/http_client.h"
#include "crm_data/models/crm_meeting_api_dto.h"

namespace crm_data {

// The meetings of the CRM service, on a "crm_dio" client of its own. Each
// answer is a page of meetings, or a TypeError.
class CrmMeetingsApiService {
public:
    explicit CrmMeetingsApiService(common::HttpClientPtr client) : m_client(std::move(client)) {}

    const common::HttpClientPtr& client() const { return m_client; }

    // GET "meetings" with "date_from", "date_to" (the days of `from` and
    // `to` in their own zones), "owner", "page" and "per_page".
    QCoro::Task<CrmMeetingsPageApiDto> getMeetings(common::DateTime from, common::DateTime to,
                                                   std::optional<QString> owner, std::optional<qint64> page,
                                                   qint64 perPage);
    // GET "meetings" with "opportunity" and "per_page" 100.
    QCoro::Task<CrmMeetingsPageApiDto> getOpportunityMeetings(qint64 opportunityId);
    // GET "companies/<id>/meetings" with "per_page" 100.
    QCoro::Task<CrmMeetingsPageApiDto> getCompanyMeetings(qint64 companyId);
    // GET "contacts/<id>/meetings" with "per_page" 100.
    QCoro::Task<CrmMeetingsPageApiDto> getContactMeetings(qint64 contactId);

    // "yyyy-MM-dd" of the value's own calendar fields.
    static QString dayText(const common::DateTime& value);

private:
    common::HttpClientPtr m_client;
};

}  // namespace crm_data
