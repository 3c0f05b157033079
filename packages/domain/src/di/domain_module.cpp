#include "domain/di/domain_module.h"

#include "domain/modules/contacts/usecases/contact_use_cases.h"
#include "domain/modules/groups/usecases/group_use_cases.h"
#include "domain/modules/interactions/usecases/interaction_use_cases.h"
#include "domain/modules/media/usecases/media_use_cases.h"
#include "domain/modules/reminders/usecases/reminder_use_cases.h"

namespace domain {

namespace {

template <class Repository, class... UseCases>
void registerUseCases(common::ServiceLocator& locator) {
    (locator.registerLazySingletonOf<UseCases, UseCases, Repository>(), ...);
}

}  // namespace

void configureDomainDependencies(common::ServiceLocator& locator) {
    registerUseCases<InteractionsRepository, AddInteractionUseCase, UpdateInteractionUseCase>(locator);
    registerUseCases<ContactRepository, CreateContactUseCase, GetLeadContactsUseCase, GetOpportunityContactsUseCase,
                     StreamCrmContactsUseCase, DeleteContactUseCase, GetAllContactsUseCase, GetConnectionsUseCase,
                     GetContactDetailsUseCase, GetContactsIdsUseCase, GetContactsUseCase, GetDeviceContactsUseCase,
                     GetMappedContactsUseCase, GetRecentContactsUseCase, GetSharableLinkUseCase,
                     StreamGroupContactsUseCase, StreamContactsUseCase, StreamRecentContactsUseCase,
                     SyncContactsUseCase, UpdateContactUseCase>(locator);
    registerUseCases<GroupRepository, AddGroupUseCase, EditGroupUseCase, GetAllGroupsUseCase, GetGroupDetailsUseCase,
                     RemoveGroupUseCase, StreamGroupsUseCase, SyncGroupsUseCase>(locator);
    registerUseCases<MediaRepository, LoadMediaUseCase, UploadFileUseCase>(locator);
    registerUseCases<RemindersRepository, AddReminderUseCase, DismissReminderUseCase, GetMissedRemindersUseCase,
                     GetRemindersUseCase, GetUpcomingRemindersUseCase, GetWeekRemindersUseCase, UpdateRecurrenceUseCase,
                     UpdateReminderUseCase>(locator);
}

}  // namespace domain
