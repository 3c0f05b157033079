/*
 * Registers the local source, the API service and the repository for device management as lazily
 * built shared objects. Each factory looks up its inputs when it runs, so the order of these
 * registrations is free, but the named store and HTTP client must be resolvable by the first
 * request.
 */
#include "super_data/di/device_manager_module.h"

#include "super_data/data_module.h"
#include "super_data/repositories/device_manager_repository_impl.h"

namespace super_data {

void registerDeviceManagerDependencies(common::ServiceLocator& locator) {
    using common::ServiceLocator;
    locator.registerLazySingleton<DeviceManagerLocaleSource>([](ServiceLocator& l) {
        return std::make_shared<DeviceManagerLocaleSourceImpl>(l.get<store::Store>(kSuperAppStore));
    });
    locator.registerLazySingleton<DeviceManagerApiService>([](ServiceLocator& l) {
        return std::make_shared<DeviceManagerApiService>(l.get<common::HttpClient>(dio::kPlatformUser));
    });
    locator.registerLazySingleton<super_domain::DeviceManagerRepository>([](ServiceLocator& l) {
        return std::make_shared<DeviceManagerRepositoryImpl>(l.get<DeviceManagerApiService>(),
                                                             l.get<DeviceManagerLocaleSource>());
    });
}

}  // namespace super_data
