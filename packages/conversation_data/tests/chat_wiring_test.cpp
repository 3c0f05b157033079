// The chat data and use-case wiring on a fresh service locator.
#include <gtest/gtest.h>

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "common/http/api_hosts.h"
#include "common/storage/secure_storage.h"
#include "conversation_data/api/conversation_api_service.h"
#include "conversation_data/api/meeting_api_service.h"
#include "conversation_data/api/user_api_service.h"
#include "conversation_data/di/conversation_data_module.h"
#include "conversation_data/local/chat_local_sources.h"
#include "conversation_data/local/conversation_preferences_source.h"
#include "conversation_domain/di/conversation_domain_module.h"
#include "conversation_domain/usecases/conversation_command_use_cases.h"
#include "conversation_domain/usecases/conversation_query_use_cases.h"
#include "conversation_domain/usecases/get_users_use_case.h"
#include "conversation_domain/usecases/meeting_use_cases.h"
#include "conversation_domain/usecases/parse_realtime_event_use_cases.h"
#include "testing/await.h"

using namespace conversation_data;
using namespace conversation_domain;
using common::ServiceLocator;
using testing_support::await;

namespace {

// Wraps the locator's member template in a free function whose signature no longer mentions T, so
// the table below can hold one pointer for each type. Default arguments are lost through a
// pointer, which is why calls from the table pass the name themselves.
template <class T>
bool registered(ServiceLocator& l, const QString& name = {}) {
    return l.isRegistered<T>(name);
}

// How many of `UseCases` are lazy singletons: one instance, made at the first lookup.
template <class... UseCases>
int lazySingletons(ServiceLocator& l) {
    // Each type adds 1 when its lookup is not null and two further lookups give the same pointer,
    // otherwise 0; one factory among 66 types would give 65. A type that is not registered does
    // not count as 0: the locator throws std::out_of_range.
    return ((l.get<UseCases>() && l.get<UseCases>() == l.get<UseCases>() ? 1 : 0) + ...);
}

struct Wired {
    // Declared before the locator so that it is destroyed after it: the locator lets go of the
    // store before the temporary folder is deleted.
    QTemporaryDir dir;
    ServiceLocator locator;
    // With false, the chat registrations are still made, but looking up something that needs an
    // HTTP client throws.
    explicit Wired(bool withNetwork = true) {
        if (withNetwork)
            super_data::registerNetworkDependencies(locator, std::make_shared<common::InMemorySecureStorage>());
        await(configureDependencies(locator, dir.filePath(kConversationStoreName)));
    }
};

}  // namespace

TEST(ChatWiring, TheDataRegistrationsComeInOrderAndAreAllMade) {
    using Kind = RegistrationKind;
    // One row for each registration, in the expected order. The HTTP client appears three times
    // and is told apart only by its name, so type and name have to be checked together. The
    // function pointer later asks a real locator about the same row.
    const struct {
        std::type_index type;
        QString name;
        Kind kind;
        bool (*isRegistered)(ServiceLocator&, const QString&);
    } expected[] = {
        {typeid(store::Store), "conversationStore", Kind::openedAtOnce, registered<store::Store>},
        {typeid(ConversationPreferencesSource), "", Kind::lazySingleton, registered<ConversationPreferencesSource>},
        {typeid(MessagesLocalSource), "", Kind::lazySingleton, registered<MessagesLocalSource>},
        {typeid(common::HttpClient), "uploadDio", Kind::factory, registered<common::HttpClient>},
        {typeid(common::HttpClient), "chatDio", Kind::factory, registered<common::HttpClient>},
        {typeid(ConversationsLocalSource), "", Kind::lazySingleton, registered<ConversationsLocalSource>},
        {typeid(ConversationApiService), "", Kind::lazySingleton, registered<ConversationApiService>},
        {typeid(MeetingApiService), "", Kind::lazySingleton, registered<MeetingApiService>},
        {typeid(common::HttpClient), "coreDio", Kind::factory, registered<common::HttpClient>},
        {typeid(MeetingRepository), "", Kind::lazySingleton, registered<MeetingRepository>},
        {typeid(ConversationRepository), "", Kind::lazySingleton, registered<ConversationRepository>},
        {typeid(UserApiService), "", Kind::lazySingleton, registered<UserApiService>},
        {typeid(UserRepository), "", Kind::lazySingleton, registered<UserRepository>},
    };
    const auto made = dataRegistrations(nullptr);
    // Stops the test on a different size, because the loop runs over made and would index past the
    // end of expected if made were longer.
    ASSERT_EQ(made.size(), std::size(expected));
    for (size_t i = 0; i < made.size(); ++i) {
        // Counts from one, so the trace gives the row's position in the table.
        SCOPED_TRACE(i + 1);
        EXPECT_TRUE(made[i].type == expected[i].type) << made[i].type.name();
        EXPECT_EQ(made[i].name, expected[i].name);
        EXPECT_EQ(made[i].kind, expected[i].kind);
    }

    // Nothing but the store is built: the clients need the network pieces,
    // which are not registered here, only at their first lookup.
    Wired wired(false);
    for (const auto& e : expected) EXPECT_TRUE(e.isRegistered(wired.locator, e.name)) << e.type.name();
    const auto cache = wired.locator.get<store::Store>(kConversationStore);
    EXPECT_EQ(cache->directory(), wired.dir.filePath(kConversationStoreName));
    EXPECT_TRUE(QDir(cache->directory()).exists(QLatin1String(store::Store::kFileName)));
    // Registered does not mean it can be built: the repository passed the check above, yet its
    // lookup throws because the network pieces below it are absent.
    EXPECT_THROW(wired.locator.get<ConversationRepository>(), std::out_of_range);
}

TEST(ChatWiring, ClientsAreMadeForEachHolderAndEverythingElseOnce) {
    Wired wired;
    ServiceLocator& l = wired.locator;
    // Both clients are held at the same time, so the second cannot reuse the first one's address
    // and different pointers prove different objects.
    const auto first = l.get<common::HttpClient>(kChatDio);
    const auto second = l.get<common::HttpClient>(kChatDio);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->options().baseUrl, second->options().baseUrl);
    EXPECT_EQ(first->options().baseUrl, common::ApiUrl::hosts().chat);
    EXPECT_EQ(first->interceptors().size(), 4);  // headers, application, authorisation, log
    // Still four and not eight: a second lookup sets up its own client and does not add to the
    // first one's interceptors.
    EXPECT_EQ(second->interceptors().size(), 4);
    EXPECT_EQ(first->options().receiveTimeout, std::chrono::seconds(120));
    // One fewer than the chat client, in line with the core client sending no application token.
    EXPECT_EQ(l.get<common::HttpClient>(kCoreDio)->interceptors().size(), 3);
    EXPECT_EQ(l.get<common::HttpClient>(kUploadDio)->interceptors().size(), 1);
    EXPECT_EQ(l.get<common::HttpClient>(kUploadDio)->options().sendTimeout, std::chrono::seconds(300));

    EXPECT_EQ(l.get<ConversationRepository>(), l.get<ConversationRepository>());
    EXPECT_EQ(l.get<ConversationsLocalSource>(), l.get<ConversationsLocalSource>());
    EXPECT_EQ(l.get<UserRepository>(), l.get<UserRepository>());
}

TEST(ChatWiring, TheDomainRegistersSixtySixLazyUseCases) {
    // Counting looks up every listed use case and so builds it, which needs the repositories and
    // clients beneath. The network pieces therefore have to be registered here.
    Wired wired;
    ServiceLocator& l = wired.locator;
    // Compares addresses: init returns the locator it was given, not a copy.
    EXPECT_EQ(&conversation_domain::init(l), &l);
    const int lazy = lazySingletons<
        CreateMeetingUseCase, EnterMeetingUseCase, GetMeetingUseCase, GetMeetingsUseCase, RsvpMeetingUseCase,
        AddConversationMembersUseCase, ArchiveConversationUseCase, ClosePollUseCase, CreateConversationUseCase,
        CreateDirectConversationUseCase, CreatePollUseCase, DeleteMessageUseCase, EditMessageUseCase,
        ForwardMessageUseCase, MarkAllConversationsReadUseCase, MarkConversationReadUseCase, MuteConversationUseCase,
        RemoveConversationMemberUseCase, RenameConversationUseCase, SendActivityUseCase, SendMessageUseCase,
        SendTypingUseCase, SetAutoNotesUseCase, SetMessagePinnedUseCase, SetMyStatusUseCase, SetReactionUseCase,
        UnmuteConversationUseCase, VotePollUseCase, ClearCachedConversationsUseCase, GetAgentConversationsUseCase,
        GetAutoNotesUseCase, GetCachedConversationsUseCase, GetCachedMessagesUseCase, GetConversationMembersUseCase,
        GetConversationUseCase, GetConversationsUseCase, GetMessagesUseCase, GetMyStatusUseCase,
        GetPinnedMessagesUseCase, GetSharedItemsUseCase, GetThreadUseCase, GetUnreadSummaryUseCase,
        WatchConversationUseCase, GetConversationTabOrderUseCase, GetRecentSearchesUseCase,
        SaveConversationTabOrderUseCase, SaveRecentSearchesUseCase, UploadAttachmentUseCase,
        ParseAddedConversationUseCase, ParseAgentDeltaUseCase, ParseDeletedMessageUseCase, ParseEditedMessageUseCase,
        ParseIncomingMessageUseCase, ParseMemberReadUseCase, ParseMessagePinnedUseCase, ParsePollChangedUseCase,
        ParsePresenceChangedUseCase, ParsePresenceInCallUseCase, ParseReactionChangedUseCase, ParseReadAllUseCase,
        ParseRealtimeMessageUseCase, ParseTypingEventUseCase, ParseUnreadChangedUseCase, ParseUpdatedAttachmentUseCase,
        ParseUserStatusUseCase, GetUsersUseCase>(l);
    // Covers only the types listed above, so a new use case needs both an entry there and a higher
    // number here.
    EXPECT_EQ(lazy, 66);
}

TEST(ChatWiring, TheCacheLivesInTheApplicationDataFolder) {
    ServiceLocator locator;
    // Without a path the store picks its default folder; the other tests pass one inside a
    // temporary folder.
    await(configureDependencies(locator));
    const QString directory = locator.get<store::Store>(kConversationStore)->directory();
    EXPECT_EQ(directory, store::Store::defaultDirectory(kConversationStoreName));
    EXPECT_TRUE(directory.startsWith(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)));
    EXPECT_FALSE(directory.startsWith(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
    EXPECT_TRUE(QDir(directory).exists());
}

TEST(ChatWiring, AStoreThatCannotOpenRegistersNothingAndLaterLookupsFailInTheLocator) {
    QTemporaryDir dir;
    // A plain file named "file" blocks the path "file/obx-conversation" used below, since no
    // folder can be created beneath a file. The opening thus fails without relying on access
    // rights.
    QFile blocker(dir.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ServiceLocator locator;
    // The network pieces are in place, so the store is the only thing left that can fail.
    super_data::registerNetworkDependencies(locator, std::make_shared<common::InMemorySecureStorage>());

    EXPECT_ANY_THROW(await(configureDependencies(locator, dir.filePath("file/obx-conversation"))));

    // The store comes first in the registration order and is opened at once. Its failure ends the
    // set-up before a client, source or repository is registered, so the locator is not left half
    // filled.
    EXPECT_FALSE(locator.isRegistered<store::Store>(kConversationStore));
    for (const QString& client : {kChatDio, kUploadDio, kCoreDio})
        EXPECT_FALSE(locator.isRegistered<common::HttpClient>(client));
    EXPECT_FALSE(locator.isRegistered<ConversationPreferencesSource>());
    EXPECT_FALSE(locator.isRegistered<ConversationRepository>());
    EXPECT_FALSE(locator.isRegistered<UserRepository>());
    // The domain's init is not called in this test, so the use case is unknown to the locator,
    // just like the repository. Both lookups end in the locator's own std::out_of_range.
    EXPECT_THROW(locator.get<GetConversationsUseCase>(), std::out_of_range);
    EXPECT_THROW(locator.get<ConversationRepository>(), std::out_of_range);
}
