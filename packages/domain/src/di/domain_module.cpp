/*
 * Registers the use cases with the service locator, grouped by the repository they are built on. A
 * variadic helper turns each group into one registration per use case, and the one use case that
 * needs two repositories is registered directly. The calls run from top to bottom, and within a
 * group from left to right. The code here constructs no use case itself; it just names the types.
 */
#include "domain/di/domain_module.h"

#include "domain/modules/app_user/usecases/app_user_use_cases.h"
#include "domain/modules/contacts/usecases/contact_use_cases.h"
#include "domain/modules/groups/usecases/group_use_cases.h"
#include "domain/modules/interactions/usecases/interaction_use_cases.h"
#include "domain/modules/media/usecases/media_use_cases.h"
#include "domain/modules/notifications/usecases/notification_use_cases.h"
#include "domain/modules/reminders/usecases/reminder_use_cases.h"
#include "domain/modules/tags/usecases/tag_use_cases.h"
#include "domain/modules/templates/usecases/template_use_cases.h"
#include "domain/modules/user_settings/usecases/user_settings_use_cases.h"

namespace domain {

namespace {

// The fold over the comma operator makes one call per type, in the order written. For
// MediaRepository with LoadMediaUseCase and UploadFileUseCase it expands to two calls, each naming
// the use case twice and then MediaRepository. An empty list of use cases would expand to nothing.
template <class Repository, class... UseCases>
void registerUseCases(common::ServiceLocator& locator) {
    (locator.registerLazySingletonOf<UseCases, UseCases, Repository>(), ...);
}

}  // namespace

// In the order of the wiring. The use cases that no part of the program
// calls, and the two whose repositories the data package does not have, are
// not built.
void configureDomainDependencies(common::ServiceLocator& locator) {
    registerUseCases<InteractionsRepository, AddInteractionUseCase, UpdateInteractionUseCase>(locator);
    registerUseCases<TagRepository, AddTagUseCase, DeleteTagUseCase, EditTagUseCase, StreamTagsUseCase, GetTagsUseCase>(
        locator);
    // The repository comes first in the template arguments and the use cases follow. Putting a use
    // case first would make it the dependency of the rest.
    registerUseCases<ContactRepository, CreateContactUseCase, GetLeadContactsUseCase, GetOpportunityContactsUseCase,
                     StreamCrmContactsUseCase, DeleteContactUseCase, GetAllContactsUseCase, GetConnectionsUseCase,
                     GetContactDetailsUseCase, GetContactsIdsUseCase, GetContactsUseCase, GetDeviceContactsUseCase,
                     GetMappedContactsUseCase, GetRecentContactsUseCase, GetSharableLinkUseCase,
                     StreamGroupContactsUseCase, StreamContactsUseCase, StreamRecentContactsUseCase,
                     SyncContactsUseCase>(locator);
    registerUseCases<UserSettingsRepository, GetSummaryUseCase, GetTutorialsPassedUseCase, SetTutorialsPassedUseCase>(
        locator);
    // A second group on ContactRepository, kept apart so that this use case holds its place after
    // the user settings ones.
    registerUseCases<ContactRepository, UpdateContactUseCase>(locator);
    registerUseCases<GroupRepository, AddGroupUseCase, EditGroupUseCase, GetAllGroupsUseCase, GetGroupDetailsUseCase,
                     RemoveGroupUseCase, StreamGroupsUseCase, SyncGroupsUseCase>(locator);
    registerUseCases<TemplatesRepository, AddTemplateUseCase, DeleteTemplateUseCase, GetDefaultTemplatesUseCase,
                     GetUserTemplatesUseCase, UpdateTemplateUseCase>(locator);
    registerUseCases<MediaRepository, LoadMediaUseCase, UploadFileUseCase>(locator);
    // The helper passes exactly one repository, so this one is written out. The two repository
    // types stand in the order of the constructor's parameters, templates before settings.
    locator.registerLazySingletonOf<GetAllTemplatesUseCase, GetAllTemplatesUseCase, TemplatesRepository,
                                    UserSettingsRepository>();
    registerUseCases<RemindersRepository, AddReminderUseCase, DismissReminderUseCase, GetMissedRemindersUseCase,
                     GetRemindersUseCase, GetUpcomingRemindersUseCase, GetWeekRemindersUseCase, UpdateRecurrenceUseCase,
                     UpdateReminderUseCase>(locator);
    registerUseCases<AppUserRepository, GetShareLinkUseCase, StreamAppUserUseCase, SyncAppUserUseCase,
                     UpdateAppUserUseCase>(locator);
    registerUseCases<NotificationRepository, StreamNotificationsUseCase, SyncNotificationsUseCase>(locator);
}

}  // namespace domain
