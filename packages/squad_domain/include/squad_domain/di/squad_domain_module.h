#pragma once

#include "common/service_locator.h"

namespace squad_domain {

// Registers the agent-service use cases as lazy singletons over the
// registered repositories, in the order of the program's wiring.
void configureSquadDomainDependencies(common::ServiceLocator& locator);

}  // namespace squad_domain
