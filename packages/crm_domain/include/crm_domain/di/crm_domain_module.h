#pragma once

#include "common/service_locator.h"

namespace crm_domain {

// Registers the CRM use cases as lazy singletons, each on its repository, in
// the order of their repositories. Builds nothing.
void configureCrmDomainDependencies(common::ServiceLocator& locator);

}  // namespace crm_domain
