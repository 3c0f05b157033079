#pragma once

#include "common/service_locator.h"

namespace super_data {

// Registers DeviceManagerApiService on "super_platform_user_dio" and
// DeviceManagerRepository, both lazy singletons. The repository takes the
// registered DeviceManagerLocaleSource, which the session store provides.
void registerDeviceManagerDependencies(common::ServiceLocator& locator);

}  // namespace super_data
