// The chat queries and the chat cache end to end: the sample user signed in
// through the program's own data layer, the chat module wired as it starts,
// against the stand-in over 127.0.0.1.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "conversation_data/di/conversation_data_module.h"
#include "conversation_domain/di/conversation_domain_module.h"
#include "conversation_domain/usecases/conversation_command_use_cases.h"
#include "conversation_domain/usecases/conversation_query_use_cases.h"
#include "standin/chat_service.h"
#include "standin_fixture.h"

using namespace conversation_domain;

namespace {

// One run of the program: a device signed in as the sample user, with the
// chat module wired over the chat cache in `cacheDirectory`.
struct ChatRun {
    explicit ChatRun(const QString& cacheDirectory) {
        device.signIn(kDemo, QStringLiteral("northwind"));
        await(conversation_data::configureDependencies(device.locator, cacheDirectory));
        conversation_domain::init(device.locator);
    }
    template <class UseCase>
    std::shared_ptr<UseCase> get() {
        return device.locator.get<UseCase>();
    }
    Device device;
};

QStringList titles(const QList<ConversationEntity>& conversations) {
    QStringList out;
    for (const auto& c : conversations) out << c.title;
    return out;
}

class ChatCacheStandinTest : public StandinTest {
protected:
    QString idOf(const QString& title) {
        return services.chat().conversationIdsByTitle(1, QStringLiteral("sso-demo-1"), services.users()).value(title);
    }
    qsizetype chatRequests() {
        qsizetype n = 0;
        for (const auto& request : services.server().requests()) n += request.path.startsWith("/chat/");
        return n;
    }
    QTemporaryDir cache;
};

}  // namespace

TEST_F(ChatCacheStandinTest, TheAllListLandsInTheCacheAndTheNextRunReadsItBeforeAskingTheNetwork) {
    const QString directory = cache.filePath(conversation_data::kConversationStoreName);
    QList<ConversationEntity> fetched;
    {
        ChatRun first(directory);
        EXPECT_TRUE(await(first.get<GetCachedConversationsUseCase>()->call({})).isEmpty());
        const auto page = await(first.get<GetConversationsUseCase>()->call({.agents = true}));
        ASSERT_TRUE(page.isRight());
        fetched = page.right().conversations;
        EXPECT_TRUE(titles(fetched).contains("Launch crew"));
        EXPECT_TRUE(titles(fetched).contains("Design sync"));
    }

    services.server().setRecording(true);
    ChatRun second(directory);
    const qsizetype before = chatRequests();
    const auto cached = await(second.get<GetCachedConversationsUseCase>()->call({}));
    EXPECT_EQ(chatRequests(), before);
    // Mapped again from the same texts; only "muted" is decided anew, against now.
    EXPECT_EQ(titles(cached), titles(fetched));
    ASSERT_EQ(cached.size(), fetched.size());
    for (qsizetype i = 0; i < cached.size(); ++i) EXPECT_EQ(cached[i], fetched[i]) << i;
}

TEST_F(ChatCacheStandinTest, MembersPagesTheMeetingCountersTheNewestMessagesAndNoStatus) {
    ChatRun run(cache.filePath(conversation_data::kConversationStoreName));
    services.server().setRecording(true);
    services.chat().setPageSizes(1, 20);  // one member a page: the list takes two requests
    const QString group = idOf("Launch crew");

    const auto members = await(run.get<GetConversationMembersUseCase>()->call({group}));
    ASSERT_TRUE(members.isRight());
    QStringList ids;
    for (const auto& m : members.right()) ids << m.ssoId;
    EXPECT_EQ(ids, (QStringList{"sso-demo-1", "sso-demo-2"}));
    EXPECT_EQ(services.server().requestsTo("/chat/api/conversations/" + group + "/members/").size(), 2);

    // The two meeting conversations' unread messages (3 and 150) count under "meetings" only.
    const auto summary = await(run.get<GetUnreadSummaryUseCase>()->call());
    ASSERT_TRUE(summary.isRight());
    EXPECT_EQ(summary.right().meetings.totalUnread, 153);
    EXPECT_EQ(summary.right().meetings.totalUnreadMentions, 1);
    EXPECT_EQ(summary.right().meetings.unreadConversations, 2);

    const auto page = await(run.get<GetMessagesUseCase>()->call({.conversationId = group}));
    ASSERT_TRUE(page.isRight());
    const auto cached = await(run.get<GetCachedMessagesUseCase>()->call({group}));
    ASSERT_EQ(cached.size(), page.right().messages.size());
    for (qsizetype i = 1; i < cached.size(); ++i) EXPECT_LT(cached[i - 1].seq, cached[i].seq);

    const auto none = await(run.get<GetMyStatusUseCase>()->call());
    ASSERT_TRUE(none.isRight());
    EXPECT_FALSE(none.right().has_value());
    ASSERT_TRUE(
        await(run.get<SetMyStatusUseCase>()->call(MemberStatusEntity{"🎧", "Focusing", std::nullopt})).isRight());
    const auto set = await(run.get<GetMyStatusUseCase>()->call());
    ASSERT_TRUE(set.isRight() && set.right());
    EXPECT_EQ(set.right()->text, "Focusing");
}
