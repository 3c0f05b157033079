#pragma once

#include <qcoro/qcorotask.h>
#include <QList>

#include "common/http/http_client.h"
#include "crm_data/models/crm_lifecycle_api_dto.h"

namespace crm_data {

// The CRM's lifecycle tree, on a "crm_dio" client of its own.
class CrmLifecycleApiService {
public:
    explicit CrmLifecycleApiService(common::HttpClientPtr client) : m_client(std::move(client)) {}

    // The client it took at its first lookup, for good.
    const common::HttpClientPtr& client() const { return m_client; }

    // GET "lifecycle/domains": a list of domain records, or a TypeError.
    QCoro::Task<QList<CrmLifecycleDomainApiDto>> getDomains();

private:
    common::HttpClientPtr m_client;
};

}  // namespace crm_data
