/*
 * Runs the data registrations first and the domain ones second, and reaches the concrete saved
 * views repository through the locator to clear its owner.
 */
#include "crm_di/di.h"

#include "crm_data/data_module.h"
#include "crm_data/modules/views/crm_views_repository_impl.h"
#include "crm_domain/di/crm_domain_module.h"

namespace crm_di {

void initCrmDi(common::ServiceLocator& locator) {
    crm_data::configureCrmDataDependencies(locator);
    crm_domain::configureCrmDomainDependencies(locator);
}

void forgetCrmViewsOwner(common::ServiceLocator& locator) {
    // Where the CRM was not wired there is nothing to forget, so the call ends quietly.
    if (!locator.isRegistered<crm_domain::CrmViewsRepository>()) return;
    if (auto views =
            std::dynamic_pointer_cast<crm_data::CrmViewsRepositoryImpl>(locator.get<crm_domain::CrmViewsRepository>()))
        views->forgetOwner();
}

}  // namespace crm_di
