#pragma once

#include "common/service_locator.h"

namespace super_domain {

// Registers the device-session and QR-approval use cases as lazy singletons
// over the registered DeviceManagerRepository.
void configureDeviceManagerDomainDependencies(common::ServiceLocator& locator);

}  // namespace super_domain
