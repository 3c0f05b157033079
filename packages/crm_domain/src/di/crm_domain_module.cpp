/*
 * Tells the service locator how to build each use case of the CRM domain. One call to the
 * configure function registers a factory per use case; when the locator runs a factory, it fetches
 * the matching repository from the locator and constructs the use case around it. No repository is
 * registered here, so the ten repository types named below must be known to the same locator
 * before the factories that ask for them run. The order of the registrations does not matter,
 * because none of the use cases depends on another.
 */
#include "crm_domain/di/crm_domain_module.h"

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

namespace crm_domain {

namespace {
// Neither type can be deduced from the argument, so each call names both, the use case first. The
// pair is checked at compile time: make_shared accepts it only if the use case can be constructed
// from what the locator returns for that repository type.
template <class UseCase, class Repository>
void registerUseCase(common::ServiceLocator& locator) {
    // The repository lookup sits inside the factory rather than beside it, so registering a use
    // case does not itself need the repository. The lambda captures nothing and works on the
    // locator passed to it, so it keeps no reference to the outer parameter that could outlive it.
    locator.registerLazySingleton<UseCase>(
        [](common::ServiceLocator& l) { return std::make_shared<UseCase>(l.get<Repository>()); });
}
}  // namespace

// A new use case needs two edits in this file: its header among the includes and a line here.
// Without the line the code still compiles, and the gap shows only when something asks the locator
// for that use case.
void configureCrmDomainDependencies(common::ServiceLocator& locator) {
    registerUseCase<GetCrmConversationMessagesUseCase, CrmConversationsRepository>(locator);
    registerUseCase<GetCrmConversationsUseCase, CrmConversationsRepository>(locator);
    registerUseCase<GetCrmLifecycleDomainsUseCase, CrmLifecycleRepository>(locator);
    // Reading and saving views go through the same repository type, so a single repository
    // registration serves both use cases.
    registerUseCase<GetCrmSavedViewsUseCase, CrmViewsRepository>(locator);
    registerUseCase<SaveCrmViewUseCase, CrmViewsRepository>(locator);
    registerUseCase<GetCrmActivityFeedUseCase, CrmActivityRepository>(locator);
    // These two only read custom fields. The use cases that change custom field values are
    // registered further down with the repository of the record they belong to: opportunities,
    // companies, contacts or leads.
    registerUseCase<GetCrmEntityCustomFieldsUseCase, CrmCustomFieldsRepository>(locator);
    registerUseCase<GetCrmPipelineCustomFieldsUseCase, CrmCustomFieldsRepository>(locator);
    // Eight use cases share the opportunities repository. Products and statuses of opportunities
    // are read through it too, so they need no repository of their own.
    registerUseCase<CreateCrmOpportunityUseCase, CrmOpportunitiesRepository>(locator);
    registerUseCase<GetCrmOpportunitiesUseCase, CrmOpportunitiesRepository>(locator);
    registerUseCase<GetCrmOpportunityProductsUseCase, CrmOpportunitiesRepository>(locator);
    registerUseCase<GetCrmOpportunityStatusesUseCase, CrmOpportunitiesRepository>(locator);
    registerUseCase<GetCrmOpportunityUseCase, CrmOpportunitiesRepository>(locator);
    registerUseCase<MoveCrmOpportunityUseCase, CrmOpportunitiesRepository>(locator);
    registerUseCase<UpdateCrmOpportunityCustomFieldsUseCase, CrmOpportunitiesRepository>(locator);
    registerUseCase<UpdateCrmOpportunityUseCase, CrmOpportunitiesRepository>(locator);
    // Companies, contacts and leads all go through the one contacts repository, fourteen use cases
    // in total. A replacement for that repository, in a test for example, therefore has to serve
    // all three kinds of record.
    registerUseCase<GetCrmCompaniesUseCase, CrmContactsRepository>(locator);
    registerUseCase<GetCrmCompanyUseCase, CrmContactsRepository>(locator);
    registerUseCase<GetCrmContactPermissionsUseCase, CrmContactsRepository>(locator);
    registerUseCase<GetCrmContactUseCase, CrmContactsRepository>(locator);
    registerUseCase<GetCrmContactsUseCase, CrmContactsRepository>(locator);
    registerUseCase<GetCrmLeadStatusesUseCase, CrmContactsRepository>(locator);
    registerUseCase<GetCrmLeadUseCase, CrmContactsRepository>(locator);
    registerUseCase<GetCrmLeadsUseCase, CrmContactsRepository>(locator);
    registerUseCase<UpdateCrmCompanyCustomFieldsUseCase, CrmContactsRepository>(locator);
    registerUseCase<UpdateCrmCompanyUseCase, CrmContactsRepository>(locator);
    registerUseCase<UpdateCrmContactCustomFieldsUseCase, CrmContactsRepository>(locator);
    registerUseCase<UpdateCrmContactUseCase, CrmContactsRepository>(locator);
    registerUseCase<UpdateCrmLeadCustomFieldsUseCase, CrmContactsRepository>(locator);
    registerUseCase<UpdateCrmLeadUseCase, CrmContactsRepository>(locator);
    // Source assets come from the same repository as the filter options.
    registerUseCase<GetCrmFilterOptionsUseCase, CrmFilterOptionsRepository>(locator);
    registerUseCase<GetCrmSourceAssetsUseCase, CrmFilterOptionsRepository>(locator);
    // The board, the single task, the task list and the task edits all resolve the same repository
    // type, so the eight lines stay in step if that type is ever changed.
    registerUseCase<AddTaskChecklistItemUseCase, TasksRepository>(locator);
    registerUseCase<CreateTaskUseCase, TasksRepository>(locator);
    registerUseCase<GetTaskBoardUseCase, TasksRepository>(locator);
    registerUseCase<GetTaskUseCase, TasksRepository>(locator);
    registerUseCase<GetTasksUseCase, TasksRepository>(locator);
    registerUseCase<UpdateTaskOwnerUseCase, TasksRepository>(locator);
    registerUseCase<UpdateTaskPriorityUseCase, TasksRepository>(locator);
    registerUseCase<UpdateTaskStatusUseCase, TasksRepository>(locator);
    // The four meeting use cases, for a company, a contact, an opportunity and meetings in
    // general, are separate types and so need separate registrations, although a single meetings
    // use case header is included above.
    registerUseCase<GetCrmCompanyMeetingsUseCase, CrmMeetingsRepository>(locator);
    registerUseCase<GetCrmContactMeetingsUseCase, CrmMeetingsRepository>(locator);
    registerUseCase<GetCrmMeetingsUseCase, CrmMeetingsRepository>(locator);
    registerUseCase<GetCrmOpportunityMeetingsUseCase, CrmMeetingsRepository>(locator);
}

}  // namespace crm_domain
