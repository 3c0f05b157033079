/*
 * Wires the network pieces and the CRM into a locator and checks by lookups what comes out: a new
 * client at each call of the named factory, but one shared object for each service, repository and
 * use case it samples. The samples come from the custom fields, filter options and lifecycle
 * modules. The hosts are set and the network pieces registered before the first lookup.
 */
#include <gtest/gtest.h>

#include "common/http/api_hosts.h"
#include "common/storage/secure_storage.h"
#include "crm_data/data_module.h"
#include "crm_data/modules/custom_fields/crm_custom_fields_repository_impl.h"
#include "crm_data/modules/filters/crm_filter_options_repository_impl.h"
#include "crm_data/modules/lifecycle/crm_lifecycle_repository_impl.h"
#include "crm_di/di.h"
#include "crm_domain/modules/custom_fields/usecases/get_crm_entity_custom_fields_use_case.h"
#include "crm_domain/modules/custom_fields/usecases/get_crm_pipeline_custom_fields_use_case.h"
#include "crm_domain/modules/filters/usecases/get_crm_filter_options_use_case.h"
#include "crm_domain/modules/filters/usecases/get_crm_source_assets_use_case.h"
#include "crm_domain/modules/lifecycle/usecases/get_crm_lifecycle_domains_use_case.h"
#include "super_data/data_module.h"

namespace {

template <class T>
void expectOneInstance(common::ServiceLocator& locator) {
    const auto first = locator.get<T>();
    // Needed beside the next check, since two null pointers are equal and would pass it.
    EXPECT_TRUE(first);
    EXPECT_EQ(first, locator.get<T>());
}

template <class Service>
common::HttpClientPtr clientOf(common::ServiceLocator& locator) {
    return locator.get<Service>()->client();
}

TEST(CrmDi, RegistersAClientFactoryAndOneOfEverythingElse) {
    common::ApiHosts hosts = common::ApiHosts::defaults();
    hosts.crm = QStringLiteral("http://127.0.0.1:1/crm/");
    common::ApiUrl::setHosts(hosts);
    common::ServiceLocator locator;
    super_data::registerNetworkDependencies(locator, std::make_shared<common::InMemorySecureStorage>());
    crm_di::initCrmDi(locator);

    const auto client = locator.get<common::HttpClient>(crm_data::kCrmDio);
    // `client` is still held, so the second client cannot get the same address by chance.
    EXPECT_NE(client, locator.get<common::HttpClient>(crm_data::kCrmDio));  // a factory
    EXPECT_EQ(client->options().baseUrl, hosts.crm);
    // Pins both the place and the object: the headers interceptor comes first in the list, and it
    // is the locator's own, not one made for this client.
    EXPECT_EQ(client->interceptors()[0], locator.get<common::HeadersInterceptor>());

    expectOneInstance<crm_data::CrmCustomFieldsApiService>(locator);
    expectOneInstance<crm_data::CrmFilterOptionsApiService>(locator);
    expectOneInstance<crm_data::CrmLifecycleApiService>(locator);
    // Each service holds a client of its own.
    const auto fieldsClient = clientOf<crm_data::CrmCustomFieldsApiService>(locator);
    const auto optionsClient = clientOf<crm_data::CrmFilterOptionsApiService>(locator);
    const auto lifecycleClient = clientOf<crm_data::CrmLifecycleApiService>(locator);
    EXPECT_NE(fieldsClient, optionsClient);
    EXPECT_NE(optionsClient, lifecycleClient);
    // Not covered by the two checks before it: A may differ from B and B from C while A and C are
    // the same.
    EXPECT_NE(fieldsClient, lifecycleClient);
    // The factory makes a new client each time, so the same pointer twice shows that the service
    // keeps the one it has.
    EXPECT_EQ(fieldsClient, clientOf<crm_data::CrmCustomFieldsApiService>(locator));

    expectOneInstance<crm_domain::CrmFilterOptionsRepository>(locator);
    expectOneInstance<crm_domain::CrmLifecycleRepository>(locator);
    expectOneInstance<crm_domain::CrmCustomFieldsRepository>(locator);
    EXPECT_TRUE(std::dynamic_pointer_cast<crm_data::CrmFilterOptionsRepositoryImpl>(
        locator.get<crm_domain::CrmFilterOptionsRepository>()));
    EXPECT_TRUE(std::dynamic_pointer_cast<crm_data::CrmLifecycleRepositoryImpl>(
        locator.get<crm_domain::CrmLifecycleRepository>()));
    EXPECT_TRUE(std::dynamic_pointer_cast<crm_data::CrmCustomFieldsRepositoryImpl>(
        locator.get<crm_domain::CrmCustomFieldsRepository>()));

    // These lookups run the builders of the use cases, so their repositories have to be registered
    // by now.
    expectOneInstance<crm_domain::GetCrmLifecycleDomainsUseCase>(locator);
    expectOneInstance<crm_domain::GetCrmEntityCustomFieldsUseCase>(locator);
    expectOneInstance<crm_domain::GetCrmPipelineCustomFieldsUseCase>(locator);
    expectOneInstance<crm_domain::GetCrmFilterOptionsUseCase>(locator);
    expectOneInstance<crm_domain::GetCrmSourceAssetsUseCase>(locator);
}

}  // namespace
