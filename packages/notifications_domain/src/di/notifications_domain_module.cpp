/*
 * Registers the notification use cases with the service locator, one registration per type,
 * through a shared template that builds each of them around the same kind of repository.
 */
#include "notifications_domain/di/notifications_domain_module.h"

#include "notifications_domain/usecases/delete_call_push_token_use_case.h"
#include "notifications_domain/usecases/delete_device_token_use_case.h"
#include "notifications_domain/usecases/get_disabled_notifications_use_case.h"
#include "notifications_domain/usecases/get_notification_templates_use_case.h"
#include "notifications_domain/usecases/get_notifications_use_case.h"
#include "notifications_domain/usecases/save_disabled_notifications_use_case.h"
#include "notifications_domain/usecases/set_device_token_use_case.h"

namespace notifications_domain {

namespace {
template <class UseCase>
void registerUseCase(common::ServiceLocator& locator) {
    // The repository is looked up inside the factory, so it has to be registered by the time the
    // factory runs, not when this function is called. UseCase must be constructible from the
    // repository pointer alone.
    locator.registerLazySingleton<UseCase>(
        [](common::ServiceLocator& l) { return std::make_shared<UseCase>(l.get<NotificationsRepository>()); });
}
}  // namespace

void configureNotificationsDomainDependencies(common::ServiceLocator& locator) {
    // The order of these lines does not matter, as no use case here takes another one.
    registerUseCase<DeleteCallPushTokenUseCase>(locator);
    registerUseCase<DeleteDeviceTokenUseCase>(locator);
    registerUseCase<GetDisabledNotificationsUseCase>(locator);
    registerUseCase<GetNotificationTemplatesUseCase>(locator);
    registerUseCase<GetNotificationsUseCase>(locator);
    registerUseCase<SaveDisabledNotificationsUseCase>(locator);
    registerUseCase<SetDeviceTokenUseCase>(locator);
}

}  // namespace notifications_domain
