#pragma once

#include "common/service_locator.h"

namespace tms_domain {

// Registers the task-service use cases as lazy singletons over the
// registered repositories.
void configureTmsDomainDependencies(common::ServiceLocator& locator);

}  // namespace tms_domain
