#include <gtest/gtest.h>

#include "agent_fixture.h"

using conversation::AgentFace;
using conversation::AgentOption;
using conversation::ConversationAgentHooks;

// What the chat screen reads of the chat's agent, with the directory's hooks
// absent and installed.
TEST(AgentChat, AgentGettersFollowConversationAndDirectory) {
    struct Case {
        const char* name;
        Json agent;     // the conversation's "agent"
        bool hooks;     // the directory knows "agt-1"
        bool callHook;  // the call hook is installed
        AgentFace face;
        std::optional<QString> description;
        bool canCall;
    };
    const Json nameless{{"id", "agt-1"}, {"name", " "}, {"avatar_url", nullptr}};
    const Json named{{"id", "agt-1"}, {"name", " Aria "}, {"avatar_url", "https://img.test/aria.png"}};
    const std::vector<Case> cases = {
        {"nothing known anywhere", nameless, false, false, {std::nullopt, shared::tr("ai_agent")}, std::nullopt, false},
        {"only the directory knows",
         nameless,
         true,
         true,
         {QStringLiteral("https://img.test/dir.png"), QStringLiteral("Directory Aria")},
         QStringLiteral("Plans weeks"),
         true},
        {"the conversation comes first",
         named,
         true,
         true,
         {QStringLiteral("https://img.test/aria.png"), QStringLiteral("Aria")},
         QStringLiteral("Plans weeks"),
         true},
        {"no call hook",
         named,
         true,
         false,
         {QStringLiteral("https://img.test/aria.png"), QStringLiteral("Aria")},
         QStringLiteral("Plans weeks"),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AgentFixture f;
        f.conversationJson["agent"] = c.agent;
        QStringList called;
        if (c.hooks) {
            ConversationAgentHooks::of()->agentOption = [](const QString& id) -> std::optional<AgentOption> {
                if (id != QLatin1String("agt-1")) return std::nullopt;
                return AgentOption{QStringLiteral("https://img.test/dir.png"), QStringLiteral("Plans weeks"), id,
                                   QStringLiteral("Directory Aria")};
            };
            ConversationAgentHooks::of()->isVoiceAgent = [](const QString& id) { return id == QLatin1String("agt-1"); };
        }
        if (c.callHook) ConversationAgentHooks::of()->callAgent = [&](const QString& id) { called << id; };
        auto& controller = f.openAgentChat();
        EXPECT_TRUE(controller.isAgentChat());
        EXPECT_EQ(controller.agentId(), QStringLiteral("agt-1"));
        EXPECT_EQ(controller.agentFace(), c.face);
        EXPECT_EQ(controller.agentDescription(), c.description);
        EXPECT_EQ(controller.canCallAgent(), c.canCall);
        controller.callAgent();
        EXPECT_EQ(called, c.callHook ? QStringList{"agt-1"} : QStringList());
        // An untitled agent chat has no title until the user writes.
        EXPECT_EQ(controller.agentChatTitle(), std::nullopt);
    }
}

// The directory's load hook runs once per agent id, however often the
// conversation changes; a new chat with another agent loads that one.
TEST(AgentChat, LoadHookRunsOncePerAgent) {
    AgentFixture f;
    QStringList loads;
    ConversationAgentHooks::of()->loadAgent = [&](QString id) -> QCoro::Task<> {
        loads << id;
        co_return;
    };
    auto& controller = f.openAgentChat();
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return controller.loadedAgentId.value().has_value(); }));
    for (int i = 0; i < 3; ++i) {
        auto changed = *controller.conversation.value();
        changed.title = QStringLiteral("Week %1").arg(i);
        controller.conversation.set(changed);
    }
    testing_support::flushEvents();
    EXPECT_EQ(loads, QStringList{"agt-1"});
    EXPECT_EQ(controller.agentChatTitle(), QStringLiteral("Week 2"));

    controller.startNewAgentChat(QStringLiteral("agt-2"));
    ASSERT_TRUE(testing_support::processEventsUntil(
        [&] { return controller.loadedAgentId.value() == QStringLiteral("agt-2"); }));
    EXPECT_EQ(loads, (QStringList{"agt-1", "agt-2"}));
    EXPECT_EQ(controller.agentFace().name, shared::tr("ai_agent"));  // the new chat has no conversation yet
}

// A failing load hook is logged; the loaded id is still set so the screen redraws.
TEST(AgentChat, FailedLoadStillMarksTheAgentLoaded) {
    AgentFixture f;
    ConversationAgentHooks::of()->loadAgent = [](QString) -> QCoro::Task<> {
        throw std::runtime_error("directory down");
        co_return;
    };
    auto& controller = f.openAgentChat();
    EXPECT_TRUE(testing_support::processEventsUntil(
        [&] { return controller.loadedAgentId.value() == QStringLiteral("agt-1"); }));
}
