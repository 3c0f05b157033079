#pragma once

#include "common/service_locator.h"

namespace super_domain {

// Registers the session use cases as lazy singletons over the repositories
// that configureSuperDataDependencies() registered.
void configureSuperDomainDependencies(common::ServiceLocator& locator);

}  // namespace super_domain
