/*
 * Registers the use cases that need nothing but a DeviceManagerRepository, all through one
 * template helper. The calls only store factories, so their order among themselves doesn't matter.
 */
#include "super_domain/di/device_manager_domain_module.h"

#include "super_domain/usecases/device_manager_use_cases.h"

namespace super_domain {

namespace {
template <class UseCase>
void registerUseCase(common::ServiceLocator& locator) {
    // The repository is looked up inside the factory, so it has to be registered by the time the
    // factory runs, not before this call.
    locator.registerLazySingleton<UseCase>(
        [](common::ServiceLocator& l) { return std::make_shared<UseCase>(l.get<DeviceManagerRepository>()); });
}
}  // namespace

void configureDeviceManagerDomainDependencies(common::ServiceLocator& locator) {
    registerUseCase<SyncAccountSessionsUseCase>(locator);
    registerUseCase<AcceptQrAuthUseCase>(locator);
    registerUseCase<DenyQrAuthUseCase>(locator);
    registerUseCase<RevokeAllSessionsUseCase>(locator);
    registerUseCase<RevokeSessionUseCase>(locator);
    registerUseCase<ScanQrAuthUseCase>(locator);
    registerUseCase<StreamAccountSessionUseCase>(locator);
}

}  // namespace super_domain
