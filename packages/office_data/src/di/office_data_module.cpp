/*
 * Wires the office feature into the service locator as a chain: an HTTP client registered under
 * kOfficeDio, the API service built on that client, and the repository built on that service and
 * offered as the domain's OfficeRepository. The links are lambdas that fetch what they need from
 * the locator by type, and the domain module adds its own registrations at the end.
 */
#include "office_data/di/office_data_module.h"

#include "common/http/api_hosts.h"
#include "common/http/network_util.h"
#include "office_data/api/office_api_service.h"
#include "office_data/repositories/office_repository_impl.h"
#include "office_domain/di/office_domain_module.h"

namespace office_data {

using common::HttpClientPtr;
using common::InterceptorPtr;
using common::ServiceLocator;
using std::chrono::seconds;

HttpClientPtr OfficeDataModule::getOfficeDio(const super_data::ClientParts& parts) {
    // The interceptor list is built in a callback because the auth interceptor needs the client it
    // will serve.
    return common::NetworkUtil::buildDio(
        [&](const HttpClientPtr& client) {
            return QList<InterceptorPtr>{
                parts.headers, std::make_shared<common::AppInterceptor>(parts.session, QStringLiteral("chat")),
                super_data::DataModule::authInterceptor(parts, client)};
        },
        common::ApiUrl::hosts().chat, seconds(30), seconds(30), seconds(30));
}

void initOfficeDi(ServiceLocator& locator) {
    locator.registerFactory<common::HttpClient>(
        [](ServiceLocator& l) { return OfficeDataModule::getOfficeDio(super_data::clientParts(l)); }, kOfficeDio);
    locator.registerLazySingleton<OfficeApiService>(
        [](ServiceLocator& l) { return std::make_shared<OfficeApiService>(l.get<common::HttpClient>(kOfficeDio)); });
    locator.registerLazySingleton<office_domain::OfficeRepository>(
        [](ServiceLocator& l) { return std::make_shared<OfficeRepositoryImpl>(l.get<OfficeApiService>()); });
    office_domain::configureOfficeDomainDependencies(locator);
}

}  // namespace office_data
