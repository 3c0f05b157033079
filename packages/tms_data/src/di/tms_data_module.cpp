/*
 * Wires the task service into the service locator: an HTTP client under kTmsDio, API services on
 * top of that client, and repositories on top of the services. The lambdas registered here look up
 * what they need when they run, so a missing registration shows up at lookup and not during
 * initTmsDi.
 */
#include "tms_data/di/tms_data_module.h"

#include "common/http/api_hosts.h"
#include "common/http/network_util.h"
#include "tms_data/repositories/projects_repository_impl.h"
#include "tms_data/repositories/tasks_repository_impl.h"
#include "tms_data/repositories/users_repository_impl.h"
#include "tms_domain/di/tms_domain_module.h"

namespace tms_data {

using common::HttpClientPtr;
using common::InterceptorPtr;
using common::ServiceLocator;
using std::chrono::seconds;

namespace {

// Service needs a constructor that takes the client registered under kTmsDio.
template <class Service>
void registerService(ServiceLocator& locator) {
    locator.registerLazySingleton<Service>(
        [](ServiceLocator& l) { return std::make_shared<Service>(l.get<common::HttpClient>(kTmsDio)); });
}

// Binds the interface Repository to Impl, so callers ask the locator for the tms_domain type.
// Service has to be registered under its own type, as registerService does.
template <class Repository, class Impl, class Service>
void registerRepository(ServiceLocator& locator) {
    locator.registerLazySingleton<Repository>(
        [](ServiceLocator& l) { return std::make_shared<Impl>(l.get<Service>()); });
}

}  // namespace

HttpClientPtr TmsDataModule::getTmsDio(const super_data::ClientParts& parts) {
    return common::NetworkUtil::buildDio(
        [&](const HttpClientPtr& client) {
            // The list order is headers, session, authorization. The last interceptor also needs
            // the client being built, which is why the list comes from a callback that receives
            // it.
            return QList<InterceptorPtr>{parts.headers,
                                         std::make_shared<common::AppInterceptor>(parts.session, QStringLiteral("tms")),
                                         super_data::DataModule::authInterceptor(parts, client)};
        },
        common::ApiUrl::hosts().tms, seconds(60), seconds(120), seconds(60));
}

void initTmsDi(ServiceLocator& locator) {
    locator.registerFactory<common::HttpClient>(
        [](ServiceLocator& l) { return TmsDataModule::getTmsDio(super_data::clientParts(l)); }, kTmsDio);
    registerService<ProjectsApiService>(locator);
    registerService<TasksApiService>(locator);
    registerService<UsersApiService>(locator);
    registerRepository<tms_domain::ProjectsRepository, ProjectsRepositoryImpl, ProjectsApiService>(locator);
    registerRepository<tms_domain::TasksRepository, TasksRepositoryImpl, TasksApiService>(locator);
    registerRepository<tms_domain::UsersRepository, UsersRepositoryImpl, UsersApiService>(locator);
    tms_domain::configureTmsDomainDependencies(locator);
}

}  // namespace tms_data
