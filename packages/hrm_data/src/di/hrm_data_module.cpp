/*
 * Wires the data layer into the service locator. The HTTP client is registered under the name
 * kHrmDio, both API services resolve it by that name, and each repository is bound to its domain
 * interface with its API service as dependency. The domain module is configured last, after the
 * repositories are registered.
 */
#include "hrm_data/di/hrm_data_module.h"

#include "common/http/api_hosts.h"
#include "common/http/network_util.h"
#include "hrm_data/repositories/candidates_repository_impl.h"
#include "hrm_data/repositories/tasks_repository_impl.h"
#include "hrm_domain/di/hrm_domain_module.h"

namespace hrm_data {

using common::HttpClientPtr;
using common::InterceptorPtr;
using common::ServiceLocator;
using std::chrono::seconds;

// The interceptor list is made in a callback because the auth interceptor needs the client that is
// being built. The callback holds parts by reference, so it has to run before this function
// returns.
HttpClientPtr HrmDataModule::getHrmDio(const super_data::ClientParts& parts) {
    return common::NetworkUtil::buildDio(
        [&](const HttpClientPtr& client) {
            return QList<InterceptorPtr>{parts.headers,
                                         std::make_shared<common::AppInterceptor>(parts.session, QStringLiteral("hrm")),
                                         super_data::DataModule::authInterceptor(parts, client)};
        },
        common::ApiUrl::hosts().hrm, seconds(60), seconds(120), seconds(60));
}

// The key given here must match the one used in the two service registrations below.
void initHrmDi(ServiceLocator& locator) {
    locator.registerFactory<common::HttpClient>(
        [](ServiceLocator& l) { return HrmDataModule::getHrmDio(super_data::clientParts(l)); }, kHrmDio);
    locator.registerLazySingleton<CandidatesApiService>(
        [](ServiceLocator& l) { return std::make_shared<CandidatesApiService>(l.get<common::HttpClient>(kHrmDio)); });
    locator.registerLazySingleton<TasksApiService>(
        [](ServiceLocator& l) { return std::make_shared<TasksApiService>(l.get<common::HttpClient>(kHrmDio)); });
    locator.registerLazySingletonOf<hrm_domain::TasksRepository, TasksRepositoryImpl, TasksApiService>();
    locator.registerLazySingletonOf<hrm_domain::CandidatesRepository, CandidatesRepositoryImpl, CandidatesApiService>();
    hrm_domain::configureHrmDomainDependencies(locator);
}

}  // namespace hrm_data
