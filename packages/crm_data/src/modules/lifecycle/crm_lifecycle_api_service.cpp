/*
 * Fetches the lifecycle domains and reads the answer into a list of records, with "lifecycle
 * domains" as the name passed to the reader.
 */
#include "crm_data/modules/lifecycle/sources/remote/crm_lifecycle_api_service.h"

#include "common/record_read.h"

namespace crm_data {

QCoro::Task<QList<CrmLifecycleDomainApiDto>> CrmLifecycleApiService::getDomains() {
    const auto response = co_await m_client->get(QStringLiteral("lifecycle/domains"));
    co_return common::json::recordList<CrmLifecycleDomainApiDto>(response.data, "lifecycle domains");
}

}  // namespace crm_data
