#pragma once

#include "common/service_locator.h"

namespace auth_domain {

// Registers the sign-in use cases as lazy singletons over the registered
// AuthRepository.
void configureAuthDomainDependencies(common::ServiceLocator& locator);

}  // namespace auth_domain
