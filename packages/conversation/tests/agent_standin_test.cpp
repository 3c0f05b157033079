#include <gtest/gtest.h>

#include "common/detach.h"
#include "conversation/agent/agent_chat_row.h"
#include "conversation/di/conversation_module.h"
#include "list_fixture.h"
#include "squad_data/di/squad_data_module.h"
#include "standin/agent_runs.h"
#include "standin/agent_service.h"

using conversation::AgentActionAnswer;
using conversation::AgentChatRow;
using conversation::AgentRowKind;
using conversation::AgentRunState;

namespace {

QStringList rowIdsOf(const conversation::MessagesController& c) {
    QStringList ids;
    for (const auto& row : c.rowStore.rows()) ids << row.id;
    return ids;
}

QString lastAnswerText(const conversation::MessagesController& c) {
    const auto& rows = c.rowStore.rows();
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        if (AgentChatRow::kindOf(*it) == AgentRowKind::answer) return it->meta(QStringLiteral("agent_text")).toString();
    return {};
}

}  // namespace

// The sample user starts a new chat with an agent of the stand-in: the run
// creates the conversation, streams into it, asks for an approval, goes on
// once approved, streams a second answer past a false start, and a third run
// is stopped and cancelled.
TEST(AgentStandin, NewChatStreamsAsksAndIsStopped) {
    ListFixture f;
    f.services.setAgentPace(150ms);
    testing_support::await(squad_data::initSquadDi(f.locator, f.dir.filePath(QStringLiteral("squad"))));
    conversation::configureDependencies(f.locator);
    QWidget page;
    auto* controller =
        shared::Controllers::put(std::make_unique<conversation::MessagesController>(), QStringLiteral("new-agent:1"));
    controller->pageRoute = &page;
    controller->startNewAgentChat(standin::AgentService::kSecondAgentId);

    // The first message asks for something to approve: the run pauses with an action request.
    common::detach(controller->sendMessage(QStringLiteral("Please approve the offer for Fjord")), "send");
    ASSERT_TRUE(testing_support::processEventsUntil(
        [&] { return controller->pendingApproval().has_value() && !controller->agentRun.running.value(); }, 15s));
    const QString conversationId = controller->conversationId;
    EXPECT_FALSE(conversationId.isEmpty());
    EXPECT_TRUE(f.services.realtime().subscribedChannels().contains(QStringLiteral("chat:") + conversationId));
    EXPECT_TRUE(controller->pendingApproval()->isAction);
    EXPECT_EQ(lastAnswerText(*controller), QStringLiteral("I can send the offer, but I need your approval first."));
    EXPECT_TRUE(controller->agentRun.pendingMessages.isEmpty());  // the stored copy took the pending row's place

    testing_support::await(controller->answerAction(controller->pendingApproval()->rowId, AgentActionAnswer::approve));
    ASSERT_TRUE(testing_support::processEventsUntil(
        [&] {
            return lastAnswerText(*controller) == QLatin1String("Done: the offer went out to the client.") &&
                   !controller->agentRun.running.value();
        },
        15s));

    // The second run of the service starts falsely and voids it; the stored answer stays.
    common::detach(controller->sendMessage(QStringLiteral("Summarise the deal")), "send");
    ASSERT_TRUE(testing_support::processEventsUntil(
        [&] {
            return lastAnswerText(*controller).startsWith(QLatin1String("Here is a short answer to \"Summarise")) &&
                   !controller->agentRun.running.value();
        },
        15s));
    const QStringList ids = rowIdsOf(*controller);
    EXPECT_FALSE(ids.contains(QStringLiteral("agent_typing")));
    for (const QString& id : ids) EXPECT_FALSE(id.startsWith(QLatin1String("agent_stream_"))) << id.toStdString();
    EXPECT_EQ(ids.filter(QStringLiteral("reasoning_")).size(), 2);  // one per run that reasoned aloud

    // A third run is stopped once its id is known: the service cancels it and writes no answer.
    f.services.setAgentPace(400ms);
    common::detach(controller->sendMessage(QStringLiteral("Draft a long report")), "send");
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return controller->agentRun.runId.has_value(); }, 10s));
    controller->stopAgentRun();
    EXPECT_EQ(controller->agentRunState(), AgentRunState::idle);
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return f.services.agentRuns().activeRuns() == 0; }, 10s));
    EXPECT_EQ(f.requestsStartingWith("POST", QStringLiteral("/squad/api/runs/")), 1);
    EXPECT_EQ(lastAnswerText(*controller).startsWith(QLatin1String("Here is a short answer to \"Draft")), false);
}
