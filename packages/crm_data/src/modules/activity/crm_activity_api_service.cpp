/*
 * Asks the server for one page of the activity feed, suspends until the answer arrives, and turns
 * its JSON into a typed page record.
 */
#include "crm_data/modules/activity/sources/remote/crm_activity_api_service.h"

#include "crm_data/crm_query.h"

namespace crm_data {

QCoro::Task<CrmActivityPageApiDto> CrmActivityApiService::getFeed(QString category, std::optional<qint64> page) {
    const auto response = co_await m_client->get(
        QStringLiteral("logs/inbox/feed"),
        CrmQuery().text(QStringLiteral("category"), category).number(QStringLiteral("page"), page));
    co_return CrmActivityPageApiDto::fromJson(response.data);
}

}  // namespace crm_data
