// The stand-in's scripted agent runs, driven through the program's own agent
// run use cases, with their frames received over its realtime connection.
#include "standin/agent_runs.h"
#include "squad_data/di/squad_data_module.h"
#include "squad_domain/usecases/agent_run_use_cases.h"
#include "squad_domain/usecases/parse_approval_payload_use_case.h"
#include "standin/agent_service.h"
#include "standin_fixture.h"
#include "websocket/websocket_module.h"

namespace {

using common::Json;
using namespace std::chrono_literals;
using namespace squad_domain;

// The sample user with the agent service's use cases and a realtime connection.
struct AgentUser {
    // The order matters: the use cases are registered and the user signed in before the client
    // parts are taken, and the listener is in place before connecting, so that no early frame is
    // missed.
    AgentUser() {
        await(squad_data::initSquadDi(device.locator, device.dir.filePath(QStringLiteral("obx-squad"))));
        device.signIn(kDemo, QStringLiteral("northwind"));
        const super_data::ClientParts parts = super_data::clientParts(device.locator);
        realtime = websocket::WebsocketModule::getRealtimeRepository(
            websocket::WebsocketModule::getWebsocketDio(parts.headers, parts.refresher, parts.tokens, parts.session));
        subscription = realtime->events().listen([this](const websocket::RealtimeEvent& e) { frames << e.payload; });
        await(realtime->connect(QStringLiteral("sso-demo-1")));
    }
    // Disconnects while the members still exist: `frames`, which the listener appends to, is the
    // first of them to be destroyed.
    ~AgentUser() { await(realtime->disconnect()); }

    common::Result<AgentRunEntity> start(const QString& message, std::optional<QString> thread = std::nullopt) {
        return device.run<StartAgentRunUseCase>(StartAgentRunParams{
            standin::AgentService::kSecondAgentId, std::move(thread), message, "en", "Europe/Bucharest", {}});
    }
    // The frames of `run` so far: "event" and, for messages, the kind.
    QStringList framesOf(const QString& runId) const {
        // One delta frame can carry several events, and each becomes an entry of its own. A
        // message becomes "kind:status", so an approval, whose payload has no status, reads
        // "approval:" and a paused agent message "agent:paused".
        QStringList out;
        for (const Json& frame : frames) {
            const Json& data = frame.value("data", Json::object());
            const std::string event = frame.value("event", "");
            if (event == "agent.delta" && data.value("run_id", "") == runId.toStdString()) {
                for (const Json& e : data.at("events")) out << QString::fromStdString(e.at("type").get<std::string>());
            } else if (event == "message.new") {
                const Json payload = data.value("payload", Json());
                // The payload may be null or no object, and value() throws on those, hence the
                // check first.
                if (payload.is_object() && payload.value("run_id", "") == runId.toStdString())
                    out << QString::fromStdString(data.value("kind", "") + ":" + payload.value("status", ""));
            }
        }
        return out;
    }
    // Searches from the newest frame back, over all runs, and returns the frame's "data"; nullopt
    // if no such message has come.
    std::optional<Json> lastMessageOfKind(const char* kind) const {
        for (auto it = frames.crbegin(); it != frames.crend(); ++it)
            if (it->value("event", "") == "message.new" && it->at("data").value("kind", "") == kind)
                return std::optional<Json>(std::in_place, it->at("data"));
        return std::nullopt;
    }

    Device device;
    std::shared_ptr<websocket::RealtimeRepository> realtime;
    common::Subscription subscription;
    // Every payload received, in order of arrival and not filtered by run; the helpers above do
    // the filtering.
    QList<Json> frames;
};

}  // namespace

TEST_F(StandinTest, AgentRunsStreamPauseForApprovalResumeAndStopWhenCancelled) {
    // Set before the first run starts. The pace spreads a run's frames out, which gives the cancel
    // further down a run that is still under way.
    services.setAgentPace(std::chrono::milliseconds(250));
    AgentUser ana;

    // A new chat: the run names the conversation it made; its frames follow there.
    const auto first = ana.start(QStringLiteral("Please approve the offer"));
    ASSERT_TRUE(first.isRight());
    const QString thread = first.right().threadId;
    // Possible only now, as the conversation's id comes from the start's answer.
    ana.realtime->subscribeChatChannel(thread);
    ASSERT_TRUE(testing_support::processEventsUntil(
        [&] { return ana.framesOf(first.right().runId).contains(QStringLiteral("approval:")); }, 10s));
    // A copy taken once the approval has arrived; the checks on order below read this list, not
    // the growing one.
    const QStringList paused = ana.framesOf(first.right().runId);
    EXPECT_EQ(paused.first(), QStringLiteral("narration"));
    EXPECT_TRUE(paused.contains(QStringLiteral("reasoning")));
    EXPECT_FALSE(paused.contains(QStringLiteral("answer_reset")));  // the service's first run starts straight
    // The last two entries: the agent's message is marked paused before the approval is posted,
    // and nothing of this run follows.
    EXPECT_EQ(paused.mid(paused.size() - 2), (QStringList{"agent:paused", "approval:"}));
    const auto user = ana.lastMessageOfKind("text");
    ASSERT_TRUE(user);
    EXPECT_EQ(user->at("body"), "Please approve the offer");
    const auto approval =
        ana.device.locator.get<ParseApprovalPayloadUseCase>()->call(ana.lastMessageOfKind("approval")->at("payload"));
    ASSERT_TRUE(approval);
    EXPECT_EQ(approval->toolName, ApprovalToolType::actionRequired);
    EXPECT_EQ(approval->threadId, thread);

    // The answer resumes it as a new run of the same conversation.
    const auto resumed = ana.device.run<ResumeAgentRunUseCase>(
        ResumeAgentRunParams{*approval->approvalId, QStringLiteral("accept"), {}, "en", "Europe/Bucharest"});
    ASSERT_TRUE(resumed.isRight());
    EXPECT_EQ(resumed.right().threadId, thread);
    // Waits on the new run's id, so frames of the paused run cannot satisfy it.
    ASSERT_TRUE(testing_support::processEventsUntil(
        [&] { return ana.framesOf(resumed.right().runId).contains(QStringLiteral("agent:done")); }, 10s));
    // The paused run left an "agent" message as well; the search from the end finds the later one,
    // with the outcome.
    EXPECT_EQ(ana.lastMessageOfKind("agent")->at("body"), "Done: the offer went out to the client.");
    // An approval is answered once.
    EXPECT_TRUE(ana.device
                    .run<ResumeAgentRunUseCase>(ResumeAgentRunParams{
                        *approval->approvalId, QStringLiteral("accept"), {}, "en", "Europe/Bucharest"})
                    .isLeft());

    // The service's second run starts falsely and takes it back; a cancel stops its frames.
    const auto second = ana.start(QStringLiteral("Summarise the deal"), thread);
    ASSERT_TRUE(second.isRight());
    EXPECT_EQ(second.right().threadId, thread);
    // Seeing the reset proves that the run is streaming before it is cancelled.
    ASSERT_TRUE(testing_support::processEventsUntil(
        [&] { return ana.framesOf(second.right().runId).contains(QStringLiteral("answer_reset")); }, 10s));
    ASSERT_TRUE(ana.device.run<CancelRunUseCase>(CancelRunParams{second.right().runId}).isRight());
    // Asks the service itself, not the frames: neither the cancelled run nor the two earlier ones
    // may be left active.
    EXPECT_EQ(services.agentRuns().activeRuns(), 0);
    EXPECT_FALSE(ana.framesOf(second.right().runId).contains(QStringLiteral("agent:done")));
    // A run can be cancelled once; the second request finds none to stop and comes back as an
    // error.
    EXPECT_TRUE(ana.device.run<CancelRunUseCase>(CancelRunParams{second.right().runId}).isLeft());

    // A thread that is not the user's agent conversation, or an unknown agent, starts nothing.
    EXPECT_TRUE(ana.start(QStringLiteral("Hello"), QStringLiteral("c-none")).isLeft());
    // Built by hand because start() always uses a known agent. No thread is named, so the agent id
    // alone is the reason for the refusal.
    EXPECT_TRUE(ana.device
                    .run<StartAgentRunUseCase>(StartAgentRunParams{
                        QStringLiteral("agt-nobody"), std::nullopt, QStringLiteral("Hello"), "en", "UTC", {}})
                    .isLeft());
}
