// The CRM wiring registers everything it has in the one order of its table:
// the client factory, the ten services, the ten repositories, the 44 use cases.
#include <gtest/gtest.h>

#include "common/http/api_hosts.h"
#include "common/storage/secure_storage.h"
#include "crm_data/data_module.h"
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
#include "crm_di/di.h"
#include "crm_domain/modules/activity/usecases/get_crm_activity_feed_use_case.h"
#include "crm_domain/modules/contacts/usecases/get_crm_companies_use_case.h"
#include "crm_domain/modules/contacts/usecases/get_crm_company_use_case.h"
#include "crm_domain/modules/contacts/usecases/get_crm_contact_permissions_use_case.h"
#include "crm_domain/modules/contacts/usecases/get_crm_contact_use_case.h"
#include "crm_domain/modules/contacts/usecases/get_crm_contacts_use_case.h"
#include "crm_domain/modules/contacts/usecases/get_crm_lead_statuses_use_case.h"
#include "crm_domain/modules/contacts/usecases/get_crm_lead_use_case.h"
#include "crm_domain/modules/contacts/usecases/get_crm_leads_use_case.h"
#include "crm_domain/modules/contacts/usecases/update_crm_company_custom_fields_use_case.h"
#include "crm_domain/modules/contacts/usecases/update_crm_company_use_case.h"
#include "crm_domain/modules/contacts/usecases/update_crm_contact_custom_fields_use_case.h"
#include "crm_domain/modules/contacts/usecases/update_crm_contact_use_case.h"
#include "crm_domain/modules/contacts/usecases/update_crm_lead_custom_fields_use_case.h"
#include "crm_domain/modules/contacts/usecases/update_crm_lead_use_case.h"
#include "crm_domain/modules/conversations/usecases/get_crm_conversation_messages_use_case.h"
#include "crm_domain/modules/conversations/usecases/get_crm_conversations_use_case.h"
#include "crm_domain/modules/custom_fields/usecases/get_crm_entity_custom_fields_use_case.h"
#include "crm_domain/modules/custom_fields/usecases/get_crm_pipeline_custom_fields_use_case.h"
#include "crm_domain/modules/filters/usecases/get_crm_filter_options_use_case.h"
#include "crm_domain/modules/filters/usecases/get_crm_source_assets_use_case.h"
#include "crm_domain/modules/lifecycle/usecases/get_crm_lifecycle_domains_use_case.h"
#include "crm_domain/modules/meetings/usecases/get_crm_meetings_use_case.h"
#include "crm_domain/modules/opportunities/usecases/create_crm_opportunity_use_case.h"
#include "crm_domain/modules/opportunities/usecases/get_crm_opportunities_use_case.h"
#include "crm_domain/modules/opportunities/usecases/get_crm_opportunity_products_use_case.h"
#include "crm_domain/modules/opportunities/usecases/get_crm_opportunity_statuses_use_case.h"
#include "crm_domain/modules/opportunities/usecases/get_crm_opportunity_use_case.h"
#include "crm_domain/modules/opportunities/usecases/move_crm_opportunity_use_case.h"
#include "crm_domain/modules/opportunities/usecases/update_crm_opportunity_custom_fields_use_case.h"
#include "crm_domain/modules/opportunities/usecases/update_crm_opportunity_use_case.h"
#include "crm_domain/modules/tasks/usecases/add_task_checklist_item_use_case.h"
#include "crm_domain/modules/tasks/usecases/create_task_use_case.h"
#include "crm_domain/modules/tasks/usecases/get_task_board_use_case.h"
#include "crm_domain/modules/tasks/usecases/get_task_use_case.h"
#include "crm_domain/modules/tasks/usecases/get_tasks_use_case.h"
#include "crm_domain/modules/tasks/usecases/update_task_owner_use_case.h"
#include "crm_domain/modules/tasks/usecases/update_task_priority_use_case.h"
#include "crm_domain/modules/tasks/usecases/update_task_status_use_case.h"
#include "crm_domain/modules/views/usecases/get_crm_saved_views_use_case.h"
#include "crm_domain/modules/views/usecases/save_crm_view_use_case.h"
#include "super_data/data_module.h"

using namespace crm_domain;
using crm_data::CrmActivityApiService;
using crm_data::CrmContactsApiService;
using crm_data::CrmConversationsApiService;
using crm_data::CrmCustomFieldsApiService;
using crm_data::CrmFilterOptionsApiService;
using crm_data::CrmLifecycleApiService;
using crm_data::CrmMeetingsApiService;
using crm_data::CrmOpportunitiesApiService;
using crm_data::CrmViewsApiService;
using crm_data::TasksApiService;
using Lifetime = common::ServiceLocator::Lifetime;
using Registration = common::ServiceLocator::Registration;

namespace {

// Makes the expected row of a type registered without a name: the type, a default QString in the
// name's place and the lazy singleton lifetime. The client factory's row is written out by hand,
// since it has a name and another lifetime.
template <class T>
Registration lazy() {
    return {typeid(T), QString(), Lifetime::lazySingleton};
}

// A repository is its implementation, on the one instance of its service.
template <class Repository, class Impl>
void expectImplementation(common::ServiceLocator& locator) {
    // The row in the table tells the interface and the lifetime, not the class behind it, so the
    // object itself is looked up and inspected.
    const auto repository = locator.get<Repository>();
    // dynamic_pointer_cast gives null when the object is of another class, and also when the
    // lookup gave null, so both cases fail here. The class name is printed because the calls for
    // the ten repositories share this line.
    EXPECT_TRUE(std::dynamic_pointer_cast<Impl>(repository)) << typeid(Impl).name();
    // Compares the pointers, not the contents. `repository` is still held, so a second object
    // could not take its address and pass as the same one.
    EXPECT_EQ(repository, locator.get<Repository>());
}

// A service holds a client of its own, made on its first lookup.
template <class Service>
common::HttpClientPtr clientOf(common::ServiceLocator& locator) {
    const auto service = locator.get<Service>();
    // The client checks further down mean something only if a service is a single object; with a
    // new service at each lookup, different clients would prove nothing about sharing.
    EXPECT_EQ(service, locator.get<Service>());
    // Hands back the pointer itself, so that the test can compare clients by identity and not by
    // their options.
    return service->client();
}

// Wires a new locator, compares the rows it gained with a table written by hand, then looks up the
// services and repositories to see what their rows build. The use cases are checked as rows only;
// they are not looked up here.
TEST(CrmDi, RegistersEverythingInTheOrderOfItsTable) {
    common::ApiHosts hosts = common::ApiHosts::defaults();
    // Puts a loopback address in place of the default CRM host: a stray request would stay on this
    // machine, and the base URL check below compares with a value the test chose itself.
    hosts.crm = QStringLiteral("http://127.0.0.1:1/crm/");
    // The hosts belong to ApiUrl and not to the locator, so a new locator does not reset them; the
    // test sets them before any client is built.
    common::ApiUrl::setHosts(hosts);
    common::ServiceLocator locator;
    // Has to come before initCrmDi, which needs the shared network pieces in the locator.
    super_data::registerNetworkDependencies(locator, std::make_shared<common::InMemorySecureStorage>());
    // Rows from the network call may already be there, so the CRM rows are counted from this
    // index. With 5 rows before, the 65 CRM rows would be at 5 to 69.
    const size_t before = locator.registrations().size();
    crm_di::initCrmDi(locator);

    // The order is part of what is tested: a registration that is added, dropped or moved in the
    // data or domain package needs the same edit here. The order inside a block is not
    // alphabetical; the repositories, for one, start with filter options, tasks and contacts. Keep
    // a new row where its registration runs, not where its name would sort.
    const std::vector<Registration> expected = {
        {typeid(common::HttpClient), crm_data::kCrmDio, Lifetime::factory},
        lazy<CrmActivityApiService>(),
        lazy<CrmContactsApiService>(),
        lazy<CrmConversationsApiService>(),
        lazy<CrmCustomFieldsApiService>(),
        lazy<CrmFilterOptionsApiService>(),
        lazy<CrmLifecycleApiService>(),
        lazy<CrmMeetingsApiService>(),
        lazy<CrmOpportunitiesApiService>(),
        lazy<TasksApiService>(),
        lazy<CrmViewsApiService>(),
        lazy<CrmFilterOptionsRepository>(),
        lazy<TasksRepository>(),
        lazy<CrmContactsRepository>(),
        lazy<CrmLifecycleRepository>(),
        lazy<CrmConversationsRepository>(),
        lazy<CrmActivityRepository>(),
        lazy<CrmCustomFieldsRepository>(),
        lazy<CrmViewsRepository>(),
        lazy<CrmMeetingsRepository>(),
        lazy<CrmOpportunitiesRepository>(),
        lazy<GetCrmConversationMessagesUseCase>(),
        lazy<GetCrmConversationsUseCase>(),
        lazy<GetCrmLifecycleDomainsUseCase>(),
        lazy<GetCrmSavedViewsUseCase>(),
        lazy<SaveCrmViewUseCase>(),
        lazy<GetCrmActivityFeedUseCase>(),
        lazy<GetCrmEntityCustomFieldsUseCase>(),
        lazy<GetCrmPipelineCustomFieldsUseCase>(),
        lazy<CreateCrmOpportunityUseCase>(),
        lazy<GetCrmOpportunitiesUseCase>(),
        lazy<GetCrmOpportunityProductsUseCase>(),
        lazy<GetCrmOpportunityStatusesUseCase>(),
        lazy<GetCrmOpportunityUseCase>(),
        lazy<MoveCrmOpportunityUseCase>(),
        lazy<UpdateCrmOpportunityCustomFieldsUseCase>(),
        lazy<UpdateCrmOpportunityUseCase>(),
        lazy<GetCrmCompaniesUseCase>(),
        lazy<GetCrmCompanyUseCase>(),
        lazy<GetCrmContactPermissionsUseCase>(),
        lazy<GetCrmContactUseCase>(),
        lazy<GetCrmContactsUseCase>(),
        lazy<GetCrmLeadStatusesUseCase>(),
        lazy<GetCrmLeadUseCase>(),
        lazy<GetCrmLeadsUseCase>(),
        lazy<UpdateCrmCompanyCustomFieldsUseCase>(),
        lazy<UpdateCrmCompanyUseCase>(),
        lazy<UpdateCrmContactCustomFieldsUseCase>(),
        lazy<UpdateCrmContactUseCase>(),
        lazy<UpdateCrmLeadCustomFieldsUseCase>(),
        lazy<UpdateCrmLeadUseCase>(),
        lazy<GetCrmFilterOptionsUseCase>(),
        lazy<GetCrmSourceAssetsUseCase>(),
        lazy<AddTaskChecklistItemUseCase>(),
        lazy<CreateTaskUseCase>(),
        lazy<GetTaskBoardUseCase>(),
        lazy<GetTaskUseCase>(),
        lazy<GetTasksUseCase>(),
        lazy<UpdateTaskOwnerUseCase>(),
        lazy<UpdateTaskPriorityUseCase>(),
        lazy<UpdateTaskStatusUseCase>(),
        lazy<GetCrmCompanyMeetingsUseCase>(),
        lazy<GetCrmContactMeetingsUseCase>(),
        lazy<GetCrmMeetingsUseCase>(),
        lazy<GetCrmOpportunityMeetingsUseCase>(),
    };
    // Checks the table itself before the wiring: 1 client factory, 10 services, 10 repositories
    // and 44 use cases make 65 rows. The sum is kept in parts so that a new row changes the number
    // of its own block.
    ASSERT_EQ(expected.size(), 1 + 10 + 10 + 44);
    // Copies the rows from `before` to the end, which relies on new registrations being appended
    // after the old ones. The two iterators come from two calls, so registrations() has to give
    // the same container both times and not a new copy.
    const std::vector<Registration> made(locator.registrations().begin() + qsizetype(before),
                                         locator.registrations().end());
    // Fatal on purpose: the loop below reads both lists with one index, and a shorter `made` would
    // be read past its end.
    ASSERT_EQ(made.size(), expected.size());
    // The check inside does not stop the test, so one run reports each row that differs, with its
    // index and both type names. Two swapped rows give two failures, while a row moved far away
    // shifts all those in between; the first index reported is the place to start.
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(made[i], expected[i]) << i << ": " << made[i].type.name() << " where " << expected[i].type.name();

    // Each of the ten services has a client of its own.
    const QList<common::HttpClientPtr> clients = {clientOf<CrmActivityApiService>(locator),
                                                  clientOf<CrmContactsApiService>(locator),
                                                  clientOf<CrmConversationsApiService>(locator),
                                                  clientOf<CrmCustomFieldsApiService>(locator),
                                                  clientOf<CrmFilterOptionsApiService>(locator),
                                                  clientOf<CrmLifecycleApiService>(locator),
                                                  clientOf<CrmMeetingsApiService>(locator),
                                                  clientOf<CrmOpportunitiesApiService>(locator),
                                                  clientOf<TasksApiService>(locator),
                                                  clientOf<CrmViewsApiService>(locator)};
    for (qsizetype i = 0; i < clients.size(); ++i) {
        // Shows that the client was built for the CRM host set at the top of the test, and not for
        // another of the hosts.
        EXPECT_EQ(clients[i]->options().baseUrl, hosts.crm);
        // Compares a client only with the ones before it, so each pair is met once: ten clients
        // make 45 pairs, and i = 0 has none. The indexes follow the list above, so a failure
        // marked "3 1" means that custom fields and contacts share a client.
        for (qsizetype j = 0; j < i; ++j) EXPECT_NE(clients[i], clients[j]) << i << ' ' << j;
    }
    // From here on, one line for each repository row of the table. A new repository needs its line
    // too, or only its registration is checked and not the class behind it.
    expectImplementation<CrmActivityRepository, crm_data::CrmActivityRepositoryImpl>(locator);
    expectImplementation<CrmContactsRepository, crm_data::CrmContactsRepositoryImpl>(locator);
    expectImplementation<CrmConversationsRepository, crm_data::CrmConversationsRepositoryImpl>(locator);
    expectImplementation<CrmCustomFieldsRepository, crm_data::CrmCustomFieldsRepositoryImpl>(locator);
    expectImplementation<CrmFilterOptionsRepository, crm_data::CrmFilterOptionsRepositoryImpl>(locator);
    expectImplementation<CrmLifecycleRepository, crm_data::CrmLifecycleRepositoryImpl>(locator);
    expectImplementation<CrmMeetingsRepository, crm_data::CrmMeetingsRepositoryImpl>(locator);
    expectImplementation<CrmOpportunitiesRepository, crm_data::CrmOpportunitiesRepositoryImpl>(locator);
    expectImplementation<TasksRepository, crm_data::TasksRepositoryImpl>(locator);
    // forgetCrmViewsOwner depends on this pair: it casts the repository to this very class and
    // does nothing when the cast fails, so with another implementation the owner id would stay
    // without any error.
    expectImplementation<CrmViewsRepository, crm_data::CrmViewsRepositoryImpl>(locator);
}

}  // namespace
