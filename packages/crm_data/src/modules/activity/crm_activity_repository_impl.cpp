/*
 * Joins the categories with commas, fetches that page of the feed and converts it to its entity,
 * with crmGuarded supplying the Result.
 */
#include "crm_data/modules/activity/crm_activity_repository_impl.h"

#include "crm_data/crm_guard.h"

namespace crm_data {

QCoro::Task<common::Result<crm_domain::CrmActivityPageEntity>> CrmActivityRepositoryImpl::getFeed(
    QStringList categories, std::optional<qint64> page) {
    // The lambda captures by value because this plain function can return before the work ends.
    return crmGuarded<crm_domain::CrmActivityPageEntity>(
        QStringLiteral("getFeed"), CrmErrorLog::withoutBody,
        [api = m_api, category = categories.join(u','), page]() -> QCoro::Task<crm_domain::CrmActivityPageEntity> {
            const auto answer = co_await api->getFeed(category, page);
            co_return answer.toEntity();
        });
}

}  // namespace crm_data
