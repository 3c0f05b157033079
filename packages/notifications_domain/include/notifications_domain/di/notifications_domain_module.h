#pragma once

#include "common/service_locator.h"

namespace notifications_domain {

// Registers the notification use cases as lazy singletons over the
// registered NotificationsRepository.
void configureNotificationsDomainDependencies(common::ServiceLocator& locator);

}  // namespace notifications_domain
