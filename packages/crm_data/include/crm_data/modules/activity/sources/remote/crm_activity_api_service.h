#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QString>

#include "common/http/http_client.h"
#include "crm_data/models/crm_activity_api_dto.h"

namespace crm_data {

// The CRM's activity feed, on a "crm_dio" client of its own.
class CrmActivityApiService {
public:
    explicit CrmActivityApiService(common::HttpClientPtr client) : m_client(std::move(client)) {}

    const common::HttpClientPtr& client() const { return m_client; }

    // GET "logs/inbox/feed" with "category" and "page": a page, or a TypeError.
    QCoro::Task<CrmActivityPageApiDto> getFeed(QString category, std::optional<qint64> page);

private:
    common::HttpClientPtr m_client;
};

}  // namespace crm_data
