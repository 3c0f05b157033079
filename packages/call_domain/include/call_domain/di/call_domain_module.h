#pragma once

#include "common/service_locator.h"

namespace call_domain {

// Registers every call use case as a lazy singleton on the registered
// CallRepository.
void configureCallDomainDependencies(common::ServiceLocator& locator);

}  // namespace call_domain
