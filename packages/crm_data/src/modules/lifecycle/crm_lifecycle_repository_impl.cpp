/*
 * Loads the lifecycle domains under crmGuarded and passes them through domainsOf, which filters
 * and orders them for the caller.
 */
#include "crm_data/modules/lifecycle/crm_lifecycle_repository_impl.h"

#include <algorithm>

#include "crm_data/crm_guard.h"

namespace crm_data {

using common::Result;
using crm_domain::CrmLifecycleDomainEntity;

// A domain is left out only when it is explicitly disabled; one with no enabled value counts as
// enabled.
QList<CrmLifecycleDomainEntity> CrmLifecycleRepositoryImpl::domainsOf(const QList<CrmLifecycleDomainApiDto>& answer) {
    QList<CrmLifecycleDomainEntity> domains;
    domains.reserve(answer.size());
    for (const CrmLifecycleDomainApiDto& domain : answer)
        if (domain.enabled.value_or(true)) domains.append(domain.toEntity());
    // The stable sort keeps domains with the same position in the order of the answer: positions
    // 2, 1, 1 come out as the second, the third, then the first.
    std::stable_sort(
        domains.begin(), domains.end(),
        [](const CrmLifecycleDomainEntity& a, const CrmLifecycleDomainEntity& b) { return a.position < b.position; });
    return domains;
}

QCoro::Task<Result<QList<CrmLifecycleDomainEntity>>> CrmLifecycleRepositoryImpl::getDomains() {
    return crmGuarded<QList<CrmLifecycleDomainEntity>>(QStringLiteral("getDomains"), CrmErrorLog::withoutBody,
                                                       [api = m_api]() -> QCoro::Task<QList<CrmLifecycleDomainEntity>> {
                                                           const QList<CrmLifecycleDomainApiDto> answer =
                                                               co_await api->getDomains();
                                                           co_return domainsOf(answer);
                                                       });
}

}  // namespace crm_data
