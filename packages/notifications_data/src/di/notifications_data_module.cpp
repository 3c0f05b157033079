/*
 * Builds the notification service's HTTP client and wires it into the locator. Resolving the
 * repository pulls in the API service, which in turn asks for the named client, so nothing is
 * built until first use.
 */
#include "notifications_data/di/notifications_data_module.h"

#include "common/http/api_hosts.h"
#include "common/http/network_util.h"
#include "notifications_data/api/notifications_api_service.h"
#include "notifications_data/repositories/notifications_repository_impl.h"

namespace notifications_data {

using common::HttpClientPtr;
using common::InterceptorPtr;
using std::chrono::seconds;

HttpClientPtr NotificationsDataModule::notificationsDio(const super_data::ClientParts& parts) {
    return common::NetworkUtil::buildDio(
        [&](const HttpClientPtr& client) {
            // The list is made in a callback because the authorisation interceptor needs the
            // client that is still being built.
            return QList<InterceptorPtr>{parts.headers,
                                         std::make_shared<common::OrganizationInterceptor>(parts.session),
                                         super_data::DataModule::authInterceptor(parts, client)};
        },
        common::ApiUrl::hosts().notification, seconds(60), seconds(120), seconds(60));
}

void configureNotificationsDataDependencies(common::ServiceLocator& locator) {
    using common::ServiceLocator;
    // The factory makes a new client per lookup, but the singleton service below looks it up once
    // and keeps it.
    locator.registerFactory<common::HttpClient>(
        [](ServiceLocator& l) { return NotificationsDataModule::notificationsDio(super_data::clientParts(l)); },
        kNotificationsDio);
    locator.registerLazySingleton<NotificationsApiService>([](ServiceLocator& l) {
        return std::make_shared<NotificationsApiService>(l.get<common::HttpClient>(kNotificationsDio));
    });
    // Registered under the domain interface, so callers ask for that type and not the
    // implementation.
    locator.registerLazySingleton<notifications_domain::NotificationsRepository>([](ServiceLocator& l) {
        return std::make_shared<NotificationsRepositoryImpl>(l.get<NotificationsApiService>());
    });
}

}  // namespace notifications_data
