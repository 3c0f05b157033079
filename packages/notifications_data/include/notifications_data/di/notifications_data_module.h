#pragma once

#include "common/http/http_client.h"
#include "common/service_locator.h"
#include "super_data/data_module.h"

namespace notifications_data {

inline const QString kNotificationsDio = QStringLiteral("notifications_dio");

class NotificationsDataModule {
public:
    // A new client of the notification service: the shared headers
    // interceptor, a new organisation interceptor and a new authorisation
    // interceptor bound to this client; 60 s / 120 s / 60 s.
    static common::HttpClientPtr notificationsDio(const super_data::ClientParts& parts);
};

// Registers the client factory "notifications_dio", NotificationsApiService on
// it and NotificationsRepository, both lazy singletons. Needs the shared
// network pieces registered first.
void configureNotificationsDataDependencies(common::ServiceLocator& locator);

}  // namespace notifications_data
