#include "super_domain/di/device_manager_domain_module.h"

#include "super_domain/usecases/accept_qr_auth_use_case.h"
#include "super_domain/usecases/deny_qr_auth_use_case.h"
#include "super_domain/usecases/revoke_all_sessions_use_case.h"
#include "super_domain/usecases/revoke_session_use_case.h"
#include "super_domain/usecases/scan_qr_auth_use_case.h"
#include "super_domain/usecases/stream_account_session_use_case.h"
#include "super_domain/usecases/sync_account_sessions_use_case.h"

namespace super_domain {

namespace {
template <class UseCase>
void registerUseCase(common::ServiceLocator& locator) {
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
