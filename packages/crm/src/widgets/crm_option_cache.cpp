/*
 * Answers option lists by kind from memory and fetches those not held yet, keeping successful
 * answers alone.
 */
#include "crm/widgets/crm_option_cache.h"

namespace crm {

QCoro::Task<CrmOptionCache::Options> CrmOptionCache::get(crm_domain::CrmFilterOptionKind kind, Fetch fetch) {
    // After the wait just this local handle is used, not the cache object.
    const auto lists = m_lists;
    if (lists->contains(kind)) co_return Options(lists->value(kind));
    auto answer = co_await fetch();
    // A failure is not stored, so the next call fetches again.
    if (answer.isLeft()) co_return Options{};
    lists->insert(kind, answer.right());
    co_return answer.right();
}

}  // namespace crm
