/*
 * Sends the view-settings requests and the profile request through the shared client and returns
 * each answer as raw JSON, leaving its shape to be checked by the caller.
 */
#include "crm_data/modules/views/sources/remote/crm_views_api_service.h"

#include "crm_data/crm_query.h"

namespace crm_data {

QCoro::Task<common::Json> CrmViewsApiService::getResolved(QString surface, QString entity) {
    const auto response = co_await m_client->get(
        QStringLiteral("view-settings/resolved"),
        CrmQuery().text(QStringLiteral("surface"), surface).text(QStringLiteral("entity"), entity));
    co_return response.data;
}

QCoro::Task<common::Json> CrmViewsApiService::save(common::Json body) {
    const auto response = co_await m_client->post(QStringLiteral("view-settings/save"), std::move(body));
    co_return response.data;
}

QCoro::Task<common::Json> CrmViewsApiService::getProfile() {
    const auto response = co_await m_client->get(QStringLiteral("users/profile"));
    co_return response.data;
}

}  // namespace crm_data
