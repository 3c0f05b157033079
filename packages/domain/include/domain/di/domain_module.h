#pragma once

#include "common/service_locator.h"

namespace domain {

// Registers the relationship use cases as lazy singletons over the
// repositories that the data package registered before.
void configureDomainDependencies(common::ServiceLocator& locator);

}  // namespace domain
