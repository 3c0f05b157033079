#pragma once

#include "common/service_locator.h"

namespace hrm_domain {

// Registers the six HR use cases as lazy singletons on the registered
// repositories; builds nothing.
void configureHrmDomainDependencies(common::ServiceLocator& locator);

}  // namespace hrm_domain
