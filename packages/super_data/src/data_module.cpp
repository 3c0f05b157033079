/*
 * Builds the program's HTTP clients and registers them, with the services they rest on, in the
 * service locator. registerNetworkDependencies mostly stores recipes; when a client from its table
 * is asked for, clientParts resolves the headers interceptor, refresher, token source and session,
 * and a DataModule builder assembles the client from them. The refresher itself sends requests
 * through a client, so the one named dio::kAuth is built without it, which keeps the chain of
 * dependencies from closing on itself.
 */
#include "super_data/data_module.h"

#include "auth_data/api/auth_api_service.h"
#include "auth_data/interceptors/refresh_interceptor.h"
#include "common/http/api_hosts.h"

namespace super_data {

using common::HttpClientPtr;
using common::InterceptorPtr;
using common::NetworkUtil;
using std::chrono::milliseconds;
using std::chrono::seconds;

// Needs the client it will be installed on, which is why buildDio is given a function of the
// client and not a finished list.
InterceptorPtr DataModule::authInterceptor(const ClientParts& parts, const HttpClientPtr& client) {
    return std::make_shared<common::AuthInterceptor>(parts.refresher, parts.tokens, parts.session, client);
}

// Uses only `parts.headers`, so the other parts may be empty. Token refreshing goes through this
// client; an AuthInterceptor here would make refreshing depend on itself. No durations are passed,
// so buildDio's defaults apply.
HttpClientPtr DataModule::getAuthDio(const ClientParts& parts) {
    return NetworkUtil::buildDio([&](const HttpClientPtr&) { return QList<InterceptorPtr>{parts.headers}; },
                                 common::ApiUrl::hosts().core);
}

HttpClientPtr DataModule::getPlatformUsersDio(const ClientParts& parts) {
    // The lambda borrows `parts`, which is a temporary in the registered factories, so it must be
    // called before buildDio returns and not be kept.
    return NetworkUtil::buildDio(
        [&](const HttpClientPtr& client) {
            return QList<InterceptorPtr>{parts.headers, authInterceptor(parts, client)};
        },
        common::ApiUrl::hosts().core, seconds(60), seconds(120), seconds(60));
}

// Same host as getPlatformUsersDio, but without the AuthInterceptor and with 120 seconds instead
// of 60 as the last duration.
HttpClientPtr DataModule::getPlatformMainDio(const ClientParts& parts) {
    return NetworkUtil::buildDio([&](const HttpClientPtr&) { return QList<InterceptorPtr>{parts.headers}; },
                                 common::ApiUrl::hosts().core, seconds(60), seconds(120), seconds(120));
}

// Differs from getPlatformMainDio only in its host; it has no AuthInterceptor either.
HttpClientPtr DataModule::getMainDio(const ClientParts& parts) {
    return NetworkUtil::buildDio([&](const HttpClientPtr&) { return QList<InterceptorPtr>{parts.headers}; },
                                 common::ApiUrl::hosts().relationship, seconds(60), seconds(120), seconds(120));
}

// Assembled just like getPlatformUsersDio but registered under its own name, so changing one
// leaves the other as it was.
HttpClientPtr DataModule::getUsersDio(const ClientParts& parts) {
    return NetworkUtil::buildDio(
        [&](const HttpClientPtr& client) {
            return QList<InterceptorPtr>{parts.headers, authInterceptor(parts, client)};
        },
        common::ApiUrl::hosts().core, seconds(60), seconds(120), seconds(60));
}

HttpClientPtr DataModule::getAiChatDio(const ClientParts& parts) {
    return NetworkUtil::buildDio(
        [&](const HttpClientPtr& client) {
            // The one client here with an AppInterceptor; it is given the same session as the
            // AuthInterceptor.
            return QList<InterceptorPtr>{
                parts.headers, std::make_shared<common::AppInterceptor>(parts.session, QStringLiteral("ai_chat")),
                authInterceptor(parts, client)};
        },
        common::ApiUrl::hosts().squad, seconds(60), seconds(120), seconds(60));
}

// Has the AuthInterceptor together with the longer last duration of 120 seconds.
HttpClientPtr DataModule::getCrmMainDio(const ClientParts& parts) {
    return NetworkUtil::buildDio(
        [&](const HttpClientPtr& client) {
            return QList<InterceptorPtr>{parts.headers, authInterceptor(parts, client)};
        },
        common::ApiUrl::hosts().crm, seconds(60), seconds(120), seconds(120));
}

// Not a coroutine: the caller awaits what Store::open returned, so a failure to open surfaces
// there.
QCoro::Task<std::shared_ptr<store::Store>> DataModule::asyncCreateStore(QString directory) {
    return store::Store::open(std::move(directory));
}

// Fills ClientParts by position, so the order has to follow its fields: headers, refresher,
// tokens, session. The refresher in turn needs AuthApiService and a dio::kAuth client.
ClientParts clientParts(common::ServiceLocator& locator) {
    return {locator.get<common::HeadersInterceptor>(), locator.get<common::TokenRefresher>(),
            locator.get<common::AuthLocalSource>(), locator.get<common::AuthSession>()};
}

void registerNetworkDependencies(common::ServiceLocator& locator, common::SecureStoragePtr storage) {
    using common::ServiceLocator;
    locator.registerSingleton<common::SecureStorage>(storage, kSecureStorage);
    // Both names lead to the same object, so a value written through one can be read through the
    // other.
    locator.registerSingleton<common::SecureStorage>(storage, kPublicStorage);
    // The refresher and the interceptors have to share one session object; with separate ones, a
    // change made through one would not be seen by the others.
    locator.registerLazySingleton<common::AuthSession>(
        [](ServiceLocator&) { return std::make_shared<common::AuthSession>(); });
    locator.registerLazySingleton<common::HeadersInterceptor>(
        [](ServiceLocator&) { return std::make_shared<common::HeadersInterceptor>(); });
    locator.registerLazySingleton<common::AuthLocalSource>([](ServiceLocator& l) {
        return std::make_shared<common::AuthLocalSourceImpl>(l.get<common::SecureStorage>(kSecureStorage));
    });

    // "auth_dio" needs only the headers interceptor, so it can be built before
    // the refresh service that uses it.
    locator.registerFactory<common::HttpClient>(
        [](ServiceLocator& l) {
            // The remaining fields stay empty on purpose of order: clientParts would ask for the
            // TokenRefresher, that for AuthApiService, and that for this client again.
            ClientParts parts;
            parts.headers = l.get<common::HeadersInterceptor>();
            return DataModule::getAuthDio(parts);
        },
        dio::kAuth);
    locator.registerLazySingleton<auth_data::AuthApiService>([](ServiceLocator& l) {
        return std::make_shared<auth_data::AuthApiService>(l.get<common::HttpClient>(dio::kAuth));
    });
    // Registered under the interface, so clientParts and the clients do not depend on
    // RefreshInterceptor.
    locator.registerLazySingleton<common::TokenRefresher>([](ServiceLocator& l) {
        return std::make_shared<auth_data::RefreshInterceptor>(
            l.get<auth_data::AuthApiService>(), l.get<common::AuthLocalSource>(), l.get<common::AuthSession>());
    });

    // The entries share one builder signature and go through clientParts; dio::kAuth is registered
    // apart because it must not need the refresher.
    const struct {
        const QString& name;
        HttpClientPtr (*build)(const ClientParts&);
    } factories[] = {
        {dio::kPlatformUser, &DataModule::getPlatformUsersDio},
        {dio::kPlatformMain, &DataModule::getPlatformMainDio},
        {dio::kMain, &DataModule::getMainDio},
        {dio::kUser, &DataModule::getUsersDio},
        {dio::kAiChat, &DataModule::getAiChatDio},
        {dio::kCrmMain, &DataModule::getCrmMainDio},
    };
    for (const auto& f : factories) {
        // `build` is captured by value because the table is a local that is gone when the factory
        // runs. The parts are resolved at that moment, not at registration.
        locator.registerFactory<common::HttpClient>(
            [build = f.build](ServiceLocator& l) { return build(clientParts(l)); }, f.name);
    }
}

}  // namespace super_data
