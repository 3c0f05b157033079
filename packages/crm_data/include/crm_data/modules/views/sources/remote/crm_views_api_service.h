#pragma once

#include <qcoro/qcorotask.h>
#include <QString>

#include "common/http/http_client.h"
#include "common/json.h"

namespace crm_data {

// The view settings of the CRM service and the signed-in user's CRM
// profile, on a "crm_dio" client of its own.
class CrmViewsApiService {
public:
    explicit CrmViewsApiService(common::HttpClientPtr client) : m_client(std::move(client)) {}

    const common::HttpClientPtr& client() const { return m_client; }

    // GET "view-settings/resolved" with "surface" and "entity": the answer as it came.
    QCoro::Task<common::Json> getResolved(QString surface, QString entity);
    // POST "view-settings/save" with `body`: the answer as it came.
    QCoro::Task<common::Json> save(common::Json body);
    // GET "users/profile": the answer as it came.
    QCoro::Task<common::Json> getProfile();

private:
    common::HttpClientPtr m_client;
};

}  // namespace crm_data
