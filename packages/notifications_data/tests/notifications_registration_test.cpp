#include <gtest/gtest.h>

#include "common/storage/secure_storage.h"
#include "notifications_data/api/notifications_api_service.h"
#include "notifications_data/di/notifications_data_module.h"
#include "notifications_domain/di/notifications_domain_module.h"
#include "notifications_domain/usecases/delete_call_push_token_use_case.h"
#include "notifications_domain/usecases/delete_device_token_use_case.h"
#include "notifications_domain/usecases/get_disabled_notifications_use_case.h"
#include "notifications_domain/usecases/get_notification_templates_use_case.h"
#include "notifications_domain/usecases/get_notifications_use_case.h"
#include "notifications_domain/usecases/save_disabled_notifications_use_case.h"
#include "notifications_domain/usecases/set_device_token_use_case.h"
#include "super_data/data_module.h"

using namespace notifications_domain;

TEST(NotificationsRegistration, EveryServiceResolvesOnceAndEachClientIsNew) {
    common::ServiceLocator locator;
    super_data::registerNetworkDependencies(locator, std::make_shared<common::InMemorySecureStorage>());
    notifications_data::configureNotificationsDataDependencies(locator);
    configureNotificationsDomainDependencies(locator);

    const auto repository = locator.get<NotificationsRepository>();
    EXPECT_EQ(repository, locator.get<NotificationsRepository>());
    EXPECT_EQ(locator.get<notifications_data::NotificationsApiService>(),
              locator.get<notifications_data::NotificationsApiService>());
    EXPECT_NE(locator.get<common::HttpClient>(notifications_data::kNotificationsDio),
              locator.get<common::HttpClient>(notifications_data::kNotificationsDio));
    EXPECT_EQ(locator.get<common::HttpClient>(notifications_data::kNotificationsDio)->interceptors().size(), 4);

    EXPECT_TRUE(locator.get<GetNotificationsUseCase>());
    EXPECT_TRUE(locator.get<GetNotificationTemplatesUseCase>());
    EXPECT_TRUE(locator.get<GetDisabledNotificationsUseCase>());
    EXPECT_TRUE(locator.get<SaveDisabledNotificationsUseCase>());
    EXPECT_TRUE(locator.get<SetDeviceTokenUseCase>());
    EXPECT_TRUE(locator.get<DeleteDeviceTokenUseCase>());
    EXPECT_EQ(locator.get<DeleteCallPushTokenUseCase>(), locator.get<DeleteCallPushTokenUseCase>());
}
