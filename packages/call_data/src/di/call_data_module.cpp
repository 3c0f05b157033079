/*
 * Wires the call feature into the service locator: HTTP client, API service, repository and
 * finally the call domain's own dependencies. The interceptor that reads app tokens and the
 * repository that stores them meet through one shared CallAppTokens.
 */
#include "call_data/di/call_data_module.h"

#include "call_data/repositories/call_repository_impl.h"
#include "call_domain/di/call_domain_module.h"
#include "common/http/api_hosts.h"
#include "common/http/network_util.h"

namespace call_data {

using common::HttpClientPtr;
using common::InterceptorPtr;
using common::ServiceLocator;
using std::chrono::seconds;

HttpClientPtr CallDataModule::getCallDio(const super_data::ClientParts& parts,
                                         std::shared_ptr<const CallAppTokens> tokens) {
    return common::NetworkUtil::buildDio(
        [&](const HttpClientPtr& client) {
            // The list is built in a callback because the auth interceptor takes the very client
            // it will be installed on.
            return QList<InterceptorPtr>{
                parts.headers, std::make_shared<common::AppInterceptor>(parts.session, QStringLiteral("chat")),
                std::make_shared<CallAppTokenInterceptor>(tokens),
                super_data::DataModule::authInterceptor(parts, client)};
        },
        common::ApiUrl::hosts().chat, seconds(30), seconds(30), seconds(30));
}

void initCallDi(ServiceLocator& locator) {
    // Must stay a single shared instance: with one store per consumer, a token recorded by
    // joinCall would never reach the interceptor's lookup.
    locator.registerSingleton<CallAppTokens>(std::make_shared<CallAppTokens>());
    locator.registerFactory<common::HttpClient>(
        [](ServiceLocator& l) {
            return CallDataModule::getCallDio(super_data::clientParts(l), l.get<CallAppTokens>());
        },
        kCallDio);
    locator.registerLazySingleton<CallApiService>(
        [](ServiceLocator& l) { return std::make_shared<CallApiService>(l.get<common::HttpClient>(kCallDio)); });
    locator.registerLazySingleton<call_domain::CallRepository>([](ServiceLocator& l) {
        return std::make_shared<CallRepositoryImpl>(l.get<CallApiService>(), l.get<CallAppTokens>());
    });
    call_domain::configureCallDomainDependencies(locator);
}

}  // namespace call_data
