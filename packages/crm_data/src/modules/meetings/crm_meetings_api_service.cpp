/*
 * Sends the meeting requests and parses each answer into a page DTO. One request lists meetings
 * between two days with optional owner and page, and the other three fetch the meetings of a
 * single opportunity, company or contact. Those three ask for one large page and send no page
 * number.
 */
#include "crm_data/modules/meetings/sources/remote/crm_meetings_api_service.h"

#include "crm_data/crm_query.h"
#include "crm_data/modules/opportunities/crm_opportunities_repository_impl.h"

namespace crm_data {

namespace {

// Page size for the meetings of one record. The repository shows just that page, so a larger size
// means more meetings per record.
constexpr qint64 kRecordMeetingsPerPage = 100;

}  // namespace

// Keeps the calendar day as the value itself states it and drops the time, with no zone
// conversion: 5 March 2024 18:30 gives "2024-03-05". It shares the opportunities' day format, so a
// change there also changes these requests.
QString CrmMeetingsApiService::dayText(const common::DateTime& value) {
    return CrmOpportunitiesRepositoryImpl::day(QDate(value.year(), value.month(), value.day()));
}

// Both bounds are sent as whole days, so two times on the same day give the same date_from and
// date_to.
QCoro::Task<CrmMeetingsPageApiDto> CrmMeetingsApiService::getMeetings(common::DateTime from, common::DateTime to,
                                                                      std::optional<QString> owner,
                                                                      std::optional<qint64> page, qint64 perPage) {
    const auto response =
        co_await m_client->get(QStringLiteral("meetings"), CrmQuery()
                                                               .text(QStringLiteral("date_from"), dayText(from))
                                                               .text(QStringLiteral("date_to"), dayText(to))
                                                               .text(QStringLiteral("owner"), owner)
                                                               .number(QStringLiteral("page"), page)
                                                               .number(QStringLiteral("per_page"), perPage));
    co_return CrmMeetingsPageApiDto::fromJson(response.data);
}

// Uses the general meetings path with an "opportunity" parameter, whereas companies and contacts
// have the id in the path.
QCoro::Task<CrmMeetingsPageApiDto> CrmMeetingsApiService::getOpportunityMeetings(qint64 opportunityId) {
    const auto response = co_await m_client->get(QStringLiteral("meetings"),
                                                 CrmQuery()
                                                     .number(QStringLiteral("opportunity"), opportunityId)
                                                     .number(QStringLiteral("per_page"), kRecordMeetingsPerPage));
    co_return CrmMeetingsPageApiDto::fromJson(response.data);
}

// Company 12 is requested at "companies/12/meetings".
QCoro::Task<CrmMeetingsPageApiDto> CrmMeetingsApiService::getCompanyMeetings(qint64 companyId) {
    const auto response = co_await m_client->get(QStringLiteral("companies/%1/meetings").arg(companyId),
                                                 CrmQuery().number(QStringLiteral("per_page"), kRecordMeetingsPerPage));
    co_return CrmMeetingsPageApiDto::fromJson(response.data);
}

QCoro::Task<CrmMeetingsPageApiDto> CrmMeetingsApiService::getContactMeetings(qint64 contactId) {
    const auto response = co_await m_client->get(QStringLiteral("contacts/%1/meetings").arg(contactId),
                                                 CrmQuery().number(QStringLiteral("per_page"), kRecordMeetingsPerPage));
    co_return CrmMeetingsPageApiDto::fromJson(response.data);
}

}  // namespace crm_data
