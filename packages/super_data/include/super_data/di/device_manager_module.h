#pragma once

#include "common/service_locator.h"

namespace super_data {

// Registers DeviceManagerLocaleSource on the store "superAppStore",
// DeviceManagerApiService on "super_platform_user_dio" and
// DeviceManagerRepository, all lazy singletons.
void registerDeviceManagerDependencies(common::ServiceLocator& locator);

}  // namespace super_data
