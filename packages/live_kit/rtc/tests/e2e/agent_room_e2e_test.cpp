// The AI agent's voice room on our room client, with the fake agent
// (testing/livekit/agent.mjs on LiveKit's own client) in the stand-in SFU.
// Runs in the network namespace of testing/livekit/in-namespace.sh (ctest
// label calls-e2e).
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QUuid>

#include "live_kit/ai_agent/agent_session.h"
#include "live_kit/room/call_rooms.h"
#include "livekit_peer.h"

using namespace live_kit;
using namespace live_kit::rtc::e2e;
using testing_support::await;
using testing_support::processEventsUntil;
using namespace std::chrono_literals;

namespace {

bool isEvent(const QJsonObject& event, const char* name) { return event.value("event").toString() == name; }

class AgentRoomEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(standIn.valid()) << "the calls tests run inside testing/livekit/in-namespace.sh (scripts/test)";
        auto room = CallRooms::create();
        ASSERT_TRUE(room);
        await(room->setAudioInput(QStringLiteral(QUORVEL_TEST_MICROPHONE)));
        await(room->setAudioOutput(QStringLiteral(QUORVEL_TEST_SPEAKER)));
        devices = TestDevices::open();
        ASSERT_TRUE(devices.valid()) << "the test devices plug-in is not loaded";
        devices.tone(660, 0);
        devices.resetHearing();
        m_room = std::move(room);
    }
    void TearDown() override {
        if (session) await(session->dispose());
        session.reset();
    }

    // The session on our room, its token for the stand-in; the agent has
    // `agentWait` to be there.
    void startSession(std::chrono::milliseconds agentWait = 20s) {
        AgentSessionOptions options;
        options.fetchToken = [this]() -> QCoro::Task<AgentConnectionDetails> {
            co_return AgentConnectionDetails{standIn.url, standIn.token(identity, roomName), roomName};
        };
        options.agentConnectTimeout = agentWait;
        session = makeAgentSession(std::move(m_room), std::move(options));
        changes = session->changes().listen([this](int) {
            const auto state = session->agent().state;
            if (state && (states.isEmpty() || states.last() != *state)) states << *state;
        });
        await(session->start(), 40s);
        ASSERT_FALSE(session->error()) << session->error()->message().toStdString();
    }

    std::unique_ptr<LiveKitPeer> startAgent() {
        auto agent = std::make_unique<LiveKitPeer>(standIn, roomName, QStringLiteral("agent"), QStringList{},
                                                   QStringLiteral("agent.mjs"));
        EXPECT_TRUE(agent->waitForEvent("connected")) << agent->errors().constData();
        return agent;
    }

    std::optional<AgentMessage> message(AgentMessage::Kind kind, const QString& text) const {
        for (const auto& m : session->messages())
            if (m.kind == kind && m.text == text) return m;
        return std::nullopt;
    }
    bool waitForMessage(AgentMessage::Kind kind, const QString& text) {
        return processEventsUntil([&] { return message(kind, text).has_value(); }, 20s);
    }

    const StandIn standIn = StandIn::fromEnvironment();
    const QString roomName = QStringLiteral("agent-") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    const QString identity = QStringLiteral("sso-1");
    std::unique_ptr<IAgentSession> session;
    common::Subscription changes;
    QStringList states;
    TestDevices devices;

private:
    std::unique_ptr<ICallRoom> m_room;
};

}  // namespace

TEST_F(AgentRoomEndToEnd, TheAgentAnswersAtOnceAndBothSidesAreTranscribed) {
    auto agent = startAgent();
    const qint64 joinStarted = QDateTime::currentMSecsSinceEpoch();
    startSession();

    // The greeting: the agent speaks as soon as we are in the room.
    ASSERT_TRUE(processEventsUntil([&] { return devices.heard().firstLoudMs > 0; }, 20s)) << "no agent audio";
    const qint64 joinToAgentAudio = devices.heard().firstLoudMs - joinStarted;
    EXPECT_TRUE(processEventsUntil([&] { return std::abs(devices.heard().frequency - 440) < 20; }, 10s))
        << "heard " << devices.heard().frequency << " Hz";
    ASSERT_TRUE(waitForMessage(AgentMessage::Kind::AgentTranscript, QStringLiteral("Hello, how can I help?")));
    ASSERT_TRUE(processEventsUntil([&] { return states.size() >= 2 && states.last() == "listening"; }, 20s));
    EXPECT_TRUE(session->agent().isReady());

    // What we type reaches the agent, which thinks, then answers.
    await(session->sendText(QStringLiteral("Plan my day ✓")));
    const auto typed = agent->waitFor([](const QJsonObject& e) { return isEvent(e, "text"); }, 20s);
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->value("text").toString(), QStringLiteral("Plan my day ✓"));
    EXPECT_EQ(typed->value("from").toString(), identity);
    EXPECT_TRUE(message(AgentMessage::Kind::UserInput, QStringLiteral("Plan my day ✓")));
    ASSERT_TRUE(waitForMessage(AgentMessage::Kind::AgentTranscript, QStringLiteral("You wrote: Plan my day ✓")));
    EXPECT_TRUE(states.contains(QStringLiteral("thinking"))) << states.join(u' ').toStdString();
    EXPECT_TRUE(states.contains(QStringLiteral("speaking"))) << states.join(u' ').toStdString();

    // What we say is transcribed as ours.
    ASSERT_TRUE(processEventsUntil([&] { return states.last() == "listening"; }, 20s));
    devices.tone(660, 1);
    ASSERT_TRUE(waitForMessage(AgentMessage::Kind::UserTranscript, QStringLiteral("What can you do?")));
    devices.tone(660, 0);
    ASSERT_TRUE(
        waitForMessage(AgentMessage::Kind::AgentTranscript, QStringLiteral("I can keep you company in tests.")));

    const QString figures =
        QStringLiteral("calls-e2e figures: agent room, join to first agent audio %1 ms\n").arg(joinToAgentAudio);
    std::fputs(qPrintable(figures), stdout);
    std::fflush(stdout);
    if (const QString path = qEnvironmentVariable("QUORVEL_CALLS_FIGURES"); !path.isEmpty()) {
        QFile file(path);
        if (file.open(QIODevice::Append)) file.write(figures.toUtf8());
    }
    EXPECT_LE(joinToAgentAudio, 1000);
}

TEST_F(AgentRoomEndToEnd, AnAgentThatNeverComesTimesOut) {
    startSession(2s);
    EXPECT_TRUE(processEventsUntil([&] { return session->agent().lifecycle == AgentStatus::Lifecycle::Failed; }, 20s));
    EXPECT_EQ(session->agent().failure, AgentStatus::Failure::Timeout);
}

TEST_F(AgentRoomEndToEnd, AnAgentThatLeavesIsLost) {
    auto agent = startAgent();
    startSession();
    ASSERT_TRUE(processEventsUntil([&] { return session->agent().isReady(); }, 20s));
    agent->send({{"cmd", "leave"}});
    EXPECT_TRUE(processEventsUntil([&] { return session->agent().lifecycle == AgentStatus::Lifecycle::Failed; }, 20s));
    EXPECT_EQ(session->agent().failure, AgentStatus::Failure::Left);
}
