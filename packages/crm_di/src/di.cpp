#include "crm_di/di.h"

#include "crm_data/data_module.h"
#include "crm_domain/di/crm_domain_module.h"

namespace crm_di {

void initCrmDi(common::ServiceLocator& locator) {
    crm_data::configureCrmDataDependencies(locator);
    crm_domain::configureCrmDomainDependencies(locator);
}

}  // namespace crm_di
