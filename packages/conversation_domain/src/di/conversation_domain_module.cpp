/*
 * Registers the use cases of the conversation domain with a service locator. Each group is tied to
 * one repository type, which the factory fetches from the locator when it builds a use case. The
 * parse use cases come from the same ConversationRepository as the commands and queries.
 */
#include "conversation_domain/di/conversation_domain_module.h"

#include "conversation_domain/usecases/conversation_command_use_cases.h"
#include "conversation_domain/usecases/conversation_query_use_cases.h"
#include "conversation_domain/usecases/get_users_use_case.h"
#include "conversation_domain/usecases/meeting_use_cases.h"
#include "conversation_domain/usecases/parse_realtime_event_use_cases.h"

namespace conversation_domain {

using common::ServiceLocator;

namespace {

// Registers each of `UseCases` built with the registered `Repository`.
template <class Repository, class... UseCases>
void withRepository(ServiceLocator& locator) {
    (locator.registerLazySingleton<UseCases>(
         [](ServiceLocator& l) { return std::make_shared<UseCases>(l.get<Repository>()); }),
     ...);
}

}  // namespace

// The repositories are looked up inside the factories, not here, so they must be resolvable by the
// time a use case is built.
ServiceLocator& init(ServiceLocator& locator) {
    withRepository<MeetingRepository, CreateMeetingUseCase, EnterMeetingUseCase, GetMeetingUseCase, GetMeetingsUseCase,
                   RsvpMeetingUseCase>(locator);
    // Every use case named here must be constructible from what the locator returns for
    // ConversationRepository. For the Parse types that means it must convert to a shared pointer
    // to const ChatEventParsers. A class missing from these lists is not registered by this
    // function.
    withRepository<
        ConversationRepository, AddConversationMembersUseCase, ArchiveConversationUseCase,
        ClearCachedConversationsUseCase, ClosePollUseCase, CreateConversationUseCase, CreateDirectConversationUseCase,
        CreatePollUseCase, DeleteMessageUseCase, EditMessageUseCase, ForwardMessageUseCase,
        GetAgentConversationsUseCase, GetAutoNotesUseCase, GetCachedConversationsUseCase, GetCachedMessagesUseCase,
        GetConversationMembersUseCase, GetConversationTabOrderUseCase, GetConversationUseCase, GetConversationsUseCase,
        GetMessagesUseCase, GetMyStatusUseCase, GetPinnedMessagesUseCase, GetRecentSearchesUseCase,
        GetSharedItemsUseCase, GetThreadUseCase, GetUnreadSummaryUseCase, MarkAllConversationsReadUseCase,
        MarkConversationReadUseCase, MuteConversationUseCase, ParseAddedConversationUseCase, ParseAgentDeltaUseCase,
        ParseDeletedMessageUseCase, ParseEditedMessageUseCase, ParseIncomingMessageUseCase, ParseMemberReadUseCase,
        ParseMessagePinnedUseCase, ParsePollChangedUseCase, ParsePresenceChangedUseCase, ParsePresenceInCallUseCase,
        ParseReactionChangedUseCase, ParseReadAllUseCase, ParseRealtimeMessageUseCase, ParseTypingEventUseCase,
        ParseUnreadChangedUseCase, ParseUpdatedAttachmentUseCase, ParseUserStatusUseCase,
        RemoveConversationMemberUseCase, RenameConversationUseCase, SaveConversationTabOrderUseCase>(locator);
    // It holds no repository.
    locator.registerLazySingleton<SaveRecentSearchesUseCase>(
        [](ServiceLocator&) { return std::make_shared<SaveRecentSearchesUseCase>(); });
    // Same repository as the long list above; the group is split around the one use case that is
    // built without arguments.
    withRepository<ConversationRepository, SendActivityUseCase, SendMessageUseCase, SendTypingUseCase,
                   SetAutoNotesUseCase, SetMessagePinnedUseCase, SetMyStatusUseCase, SetReactionUseCase,
                   UnmuteConversationUseCase, UploadAttachmentUseCase, VotePollUseCase, WatchConversationUseCase>(
        locator);
    withRepository<UserRepository, GetUsersUseCase>(locator);
    // Hands back the locator it was given, so calls can be chained.
    return locator;
}

}  // namespace conversation_domain
