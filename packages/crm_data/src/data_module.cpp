/*
 * Wires the CRM's data layer into the service locator: a named HTTP client, the API services on
 * top of it and the repositories on top of those. Registering builds nothing; the first request
 * for a repository creates its service, which in turn asks for a client. Services and repositories
 * are then kept as singletons, whereas the client comes from a factory, so each service holds one
 * of its own.
 */
#include "crm_data/data_module.h"

#include "common/http/api_hosts.h"
#include "common/http/network_util.h"
#include "crm_data/modules/activity/crm_activity_repository_impl.h"
#include "crm_data/modules/contacts/crm_contacts_repository_impl.h"
#include "crm_data/modules/conversations/crm_conversations_repository_impl.h"
#include "crm_data/modules/custom_fields/crm_custom_fields_repository_impl.h"
#include "crm_data/modules/filters/crm_filter_options_repository_impl.h"
#include "crm_data/modules/lifecycle/crm_lifecycle_repository_impl.h"
#include "crm_data/modules/meetings/crm_meetings_repository_impl.h"
#include "crm_data/modules/opportunities/crm_opportunities_repository_impl.h"
#include "crm_data/modules/tasks/tasks_repository_impl.h"
#include "crm_data/modules/views/crm_views_repository_impl.h"

namespace crm_data {

using common::HttpClientPtr;
using common::InterceptorPtr;
using common::ServiceLocator;
using std::chrono::seconds;

namespace {

// Service must be constructible from an HttpClientPtr alone. The name kCrmDio picks the CRM's
// client among the locator's HttpClient registrations and has to match the one used for the
// factory below.
template <class Service>
void registerService(ServiceLocator& locator) {
    locator.registerLazySingleton<Service>(
        [](ServiceLocator& l) { return std::make_shared<Service>(l.get<common::HttpClient>(kCrmDio)); });
}

// The object is registered under the interface, so callers ask for Repository and not for Impl.
// Impl must derive from it and take a shared pointer to Service, which the locator has to know by
// the time the repository is first requested.
template <class Repository, class Impl, class Service>
void registerRepository(ServiceLocator& locator) {
    locator.registerLazySingleton<Repository>(
        [](ServiceLocator& l) { return std::make_shared<Impl>(l.get<Service>()); });
}

}  // namespace

// Builds a new client at each call, with the host as it is at that moment; a service created
// earlier keeps the client it was given.
HttpClientPtr CrmDataModule::getCrmDio(const super_data::ClientParts& parts) {
    // The interceptors are made in a callback because the authentication one needs the very client
    // being built. The callback holds `parts` by reference, and the factory below passes a
    // temporary, so it must not run after this call has returned.
    return common::NetworkUtil::buildDio(
        [&](const HttpClientPtr& client) {
            return QList<InterceptorPtr>{
                parts.headers,
                std::make_shared<common::AppInterceptor>(
                    parts.session, QStringList{QStringLiteral("crm"), QStringLiteral("crm_finance")}),
                super_data::DataModule::authInterceptor(parts, client)};
        },
        common::ApiUrl::hosts().crm, seconds(60), seconds(120), seconds(60));
}

// In the order of the CRM's wiring: the services, then the repositories.
void configureCrmDataDependencies(ServiceLocator& locator) {
    // A factory rather than a singleton: each request gathers the client parts anew and gives a
    // separate client, so the services do not share one.
    locator.registerFactory<common::HttpClient>(
        [](ServiceLocator& l) { return CrmDataModule::getCrmDio(super_data::clientParts(l)); }, kCrmDio);
    // A new service needs a line in this group, and its repository one in the next; leaving out
    // the service shows only when the repository is first requested, not here.
    registerService<CrmActivityApiService>(locator);
    registerService<CrmContactsApiService>(locator);
    registerService<CrmConversationsApiService>(locator);
    registerService<CrmCustomFieldsApiService>(locator);
    registerService<CrmFilterOptionsApiService>(locator);
    registerService<CrmLifecycleApiService>(locator);
    registerService<CrmMeetingsApiService>(locator);
    registerService<CrmOpportunitiesApiService>(locator);
    registerService<TasksApiService>(locator);
    registerService<CrmViewsApiService>(locator);
    // The order of these lines does not affect how objects are built, since the lambdas look up
    // their service only on first use.
    registerRepository<crm_domain::CrmFilterOptionsRepository, CrmFilterOptionsRepositoryImpl,
                       CrmFilterOptionsApiService>(locator);
    registerRepository<crm_domain::TasksRepository, TasksRepositoryImpl, TasksApiService>(locator);
    registerRepository<crm_domain::CrmContactsRepository, CrmContactsRepositoryImpl, CrmContactsApiService>(locator);
    registerRepository<crm_domain::CrmLifecycleRepository, CrmLifecycleRepositoryImpl, CrmLifecycleApiService>(locator);
    registerRepository<crm_domain::CrmConversationsRepository, CrmConversationsRepositoryImpl,
                       CrmConversationsApiService>(locator);
    registerRepository<crm_domain::CrmActivityRepository, CrmActivityRepositoryImpl, CrmActivityApiService>(locator);
    registerRepository<crm_domain::CrmCustomFieldsRepository, CrmCustomFieldsRepositoryImpl, CrmCustomFieldsApiService>(
        locator);
    registerRepository<crm_domain::CrmViewsRepository, CrmViewsRepositoryImpl, CrmViewsApiService>(locator);
    registerRepository<crm_domain::CrmMeetingsRepository, CrmMeetingsRepositoryImpl, CrmMeetingsApiService>(locator);
    registerRepository<crm_domain::CrmOpportunitiesRepository, CrmOpportunitiesRepositoryImpl,
                       CrmOpportunitiesApiService>(locator);
}

}  // namespace crm_data
