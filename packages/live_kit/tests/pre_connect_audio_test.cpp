/*
 * Checks that speech caught while an agent session is still connecting reaches the agent once, as
 * one byte stream. The tests feed audio to a fake room, release its connect and microphone steps
 * by hand, and then read what the room was asked to send. start() leaves the session waiting on
 * the connection and connected() lets it finish, so a test decides what is spoken before, between
 * and after these steps. Time comes from a fake clock that must stay installed as long as a
 * session lives.
 */
#include <gtest/gtest.h>

#include "ai_agent_fixture.h"
#include "live_kit/ai_agent/agent_session.h"
#include "testing/await.h"
#include "testing/log_capture.h"

using namespace live_kit;
using namespace live_kit::testing;
using testing_support::await;
using testing_support::flushEvents;
using namespace std::chrono_literals;

namespace {

// 48000 samples of 2 bytes make 96,000 bytes a second, so a piece of 300 ms is 28,800 bytes.
constexpr qsizetype kBytesPerSecond = 48000 * 2;

// `ms` of one-channel 16-bit audio at 48 kHz, every byte `fill`.
QByteArray audio(int ms, char fill) { return QByteArray(qsizetype(ms) * kBytesPerSecond / 1000, fill); }

// The agent session over a fake room, as the controller makes it: what the
// microphone catches from the start is for the agent.
struct PreConnect : ::testing::Test {
    // Installed before a session is made, so that the session's timers run on the fake clock.
    PreConnect() { CallClock::install(clock); }
    ~PreConnect() override {
        // The order matters: dispose is a coroutine and has to finish while the session exists,
        // the flush runs what it left queued, and the clock goes last because that work may still
        // use it.
        if (session) await(session->dispose());
        session.reset();
        flushEvents();
        CallClock::install(nullptr);
    }

    // Starts the session; the room's connect is held until connected().
    void start() {
        // With the connect held, the flush below takes the start as far as it can go: the capture
        // runs while the room is still connecting.
        room->holdConnect = true;
        AgentSessionOptions options;
        // Answers at once with fixed details, so no token is fetched over the network.
        options.fetchToken = []() -> QCoro::Task<AgentConnectionDetails> {
            co_return AgentConnectionDetails{QStringLiteral("wss://agents.test/rtc"), QString::fromLatin1(kAgentToken),
                                             QStringLiteral("room-1")};
        };
        // The session owns the wrapper, while the test keeps its own hold on the fake room and can
        // look into it after the session is gone.
        session = makeAgentSession(std::make_unique<SharedRoom>(room), std::move(options));
        // The task is kept so that connected() can await its end; a start left unobserved could
        // not be known to be over.
        starting.emplace(session->start());
        flushEvents();
    }
    // Needs a start() before it, as it moves the pending task out of the optional. The reset then
    // drops the moved-from task.
    void connected() {
        room->releaseConnect();
        await(std::move(*starting));
        starting.reset();
    }

    // start() wraps whatever room is set at that time, so a test that wants another room replaces
    // it first.
    std::shared_ptr<fakes::FakeCallRoom> room = std::make_shared<fakes::FakeCallRoom>(QStringLiteral("me"));
    std::shared_ptr<fakes::FakeCallClock> clock = std::make_shared<fakes::FakeCallClock>();
    std::unique_ptr<IAgentSession> session;
    std::optional<QCoro::Task<>> starting;
};

}  // namespace

TEST_F(PreConnect, WhatWasSaidWhileConnectingGoesOnceToTheActiveAgent) {
    start();
    ASSERT_TRUE(room->capturing()) << "the microphone is captured before the room is connected";
    room->speak(audio(300, 'a'));
    room->speak(audio(200, 'b'));
    connected();
    // One switch on, and no off and on again: publishing does not interrupt the microphone.
    EXPECT_EQ(room->microphoneSwitches, QList<bool>{true});
    room->speak(audio(100, 'c'));
    EXPECT_TRUE(room->sentBytes.isEmpty()) << "no agent yet";

    auto agent = AgentRoomFixture::agent(QStringLiteral("initializing"));
    room->addRemote(agent);
    // Audio is still collected after the connection and while the agent initializes; it is the
    // agent's active state that ends the collecting.
    room->speak(audio(100, 'd'));
    flushEvents();
    EXPECT_TRUE(room->sentBytes.isEmpty()) << "the agent is still initializing";

    agent.attributes[QStringLiteral("lk.agent.state")] = QStringLiteral("listening");
    room->updateRemote(agent);
    flushEvents();
    ASSERT_EQ(room->sentBytes.size(), 1);
    const auto& sent = room->sentBytes.first();
    // The pieces arrive joined in the order spoken: 300 + 200 + 100 + 100 ms, or 67,200 bytes,
    // with no gap where the room got connected.
    EXPECT_EQ(sent.data, audio(300, 'a') + audio(200, 'b') + audio(100, 'c') + audio(100, 'd'));
    RoomByteStream expected;
    expected.topic = QStringLiteral("lk.agent.pre-connect-audio-buffer");
    expected.name = QStringLiteral("pre-connect-audio");
    expected.mimeType = QStringLiteral("audio/pcm");
    expected.attributes = {{QStringLiteral("sampleRate"), QStringLiteral("48000")},
                           {QStringLiteral("channels"), QStringLiteral("1")},
                           {QStringLiteral("trackId"), QStringLiteral("TR_microphone")}};
    // Addressed to the agent alone, not to the whole room.
    expected.destinationIdentities = {agent.identity};
    EXPECT_EQ(sent.stream, expected);
    EXPECT_FALSE(room->capturing()) << "the capture ends once the buffer is sent";

    // Sent once: later changes of the agent send nothing more.
    agent.attributes[QStringLiteral("lk.agent.state")] = QStringLiteral("speaking");
    room->updateRemote(agent);
    room->speak(audio(100, 'e'));
    flushEvents();
    EXPECT_EQ(room->sentBytes.size(), 1);
    EXPECT_EQ(room->microphoneSwitches, QList<bool>{true}) << "the microphone's publication goes on";
}

// Here the agent is ready first and the microphone last, the reverse of the usual order. The
// buffer has to wait for both.
TEST_F(PreConnect, AnAgentAlreadyListeningGetsTheBufferOnceOurMicrophoneIsPublished) {
    room->holdMicrophone = true;
    start();
    room->speak(audio(400, 'a'));
    // connected() is not used here: it awaits the start, which cannot finish until releaseMedia()
    // lets the microphone be published.
    room->releaseConnect();
    flushEvents();
    room->addRemote(AgentRoomFixture::agent(QStringLiteral("listening")));
    flushEvents();
    EXPECT_TRUE(room->sentBytes.isEmpty()) << "the stream names the microphone's track, not yet published";
    room->releaseMedia();
    await(std::move(*starting));
    starting.reset();
    flushEvents();
    ASSERT_EQ(room->sentBytes.size(), 1);
    EXPECT_EQ(room->sentBytes.first().data, audio(400, 'a'));
    EXPECT_EQ(room->sentBytes.first().stream.attributes.at(QStringLiteral("trackId")), QStringLiteral("TR_microphone"));
}

TEST_F(PreConnect, TheBufferKeepsTheLastTenSeconds) {
    start();
    // 12 s in pieces of 300 ms, each piece its own byte: the oldest 2 s go,
    // the cut falling inside a piece.
    QByteArray all;
    // 40 pieces make 1,152,000 bytes against a limit of 960,000, so 192,000 go: the first six
    // pieces (172,800) and 19,200 bytes of the seventh. What is kept begins with the last 100 ms
    // of 'G'.
    for (int i = 0; i < 40; ++i) {
        const QByteArray piece = audio(300, char('A' + i % 26));
        all += piece;
        room->speak(piece);
    }
    const qsizetype limit = 10 * kBytesPerSecond;
    // The room has not connected yet, so the limit is shown to hold during the wait itself.
    EXPECT_EQ(session->room().state(), RoomConnectionState::Connecting);
    connected();
    room->addRemote(AgentRoomFixture::agent(QStringLiteral("listening")));
    flushEvents();
    ASSERT_EQ(room->sentBytes.size(), 1);
    EXPECT_EQ(room->sentBytes.first().data.size(), limit);
    EXPECT_EQ(room->sentBytes.first().data, all.right(limit));
}

TEST_F(PreConnect, NothingIsSentWhenTheAgentNeverBecomesActiveOrTheRoomEnds) {
    struct Case {
        const char* name;
        std::function<void(PreConnect&)> happen;
    };
    const QList<Case> cases{
        {"no agent within 20 s", [](PreConnect& t) { t.clock->advance(20s); }},
        {"the agent still initializing after 20 s",
         [](PreConnect& t) {
             t.room->addRemote(AgentRoomFixture::agent(QStringLiteral("initializing")));
             t.clock->advance(20s);
         }},
        {"the agent leaves before it is active",
         [](PreConnect& t) {
             const auto agent = AgentRoomFixture::agent(QStringLiteral("initializing"));
             t.room->addRemote(agent);
             t.room->removeRemote(agent.identity);
         }},
        {"we leave", [](PreConnect& t) { await(t.session->end()); }},
        {"the server ends the room",
         [](PreConnect& t) { t.room->serverDisconnect(RoomDisconnectReason::RoomDeleted); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets a room of its own, set before start(), so nothing sent or captured in
        // one case can count in the next.
        room = std::make_shared<fakes::FakeCallRoom>(QStringLiteral("me"));
        start();
        room->speak(audio(500, 'a'));
        connected();
        c.happen(*this);
        flushEvents();
        // Whatever the reason for giving up, the microphone capture must not run on.
        EXPECT_FALSE(room->capturing());
        // An agent that turns active now finds nothing to send.
        room->speak(audio(500, 'b'));
        // An agent can turn up late just where the room is still connected, which leaves out the
        // two cases that ended it.
        if (room->state() == RoomConnectionState::Connected)
            room->addRemote(AgentRoomFixture::agent(QStringLiteral("listening"), QStringLiteral("PA_late")));
        flushEvents();
        EXPECT_TRUE(room->sentBytes.isEmpty());
        // The destructor disposes of the last session alone, so each round ends its own.
        await(session->dispose());
        session.reset();
    }
}

TEST_F(PreConnect, AFailedConnectionStopsTheCapture) {
    room->connectError = RoomError(RoomError::Kind::Refused, QStringLiteral("401"));
    start();
    EXPECT_TRUE(room->capturing());
    // The start finishes normally even though the connection was refused; the refusal is read from
    // the session's error.
    connected();
    ASSERT_TRUE(session->error());
    EXPECT_FALSE(room->capturing());
}

// Neither failure may become a session error, since the conversation works without the buffer. The
// first half fails at the capture, the second at the sending, and one log capture spans both.
TEST_F(PreConnect, AMicrophoneThatCannotBeCapturedOrAFailedSendOnlyLeavesALogLine) {
    testing_support::LogCapture log;
    room->captureError = RoomError(RoomError::Kind::Media, QStringLiteral("no microphone"));
    start();
    connected();
    room->addRemote(AgentRoomFixture::agent(QStringLiteral("listening")));
    flushEvents();
    EXPECT_FALSE(session->error());
    EXPECT_TRUE(room->sentBytes.isEmpty());
    EXPECT_TRUE(log.contains(QStringLiteral("LiveKit: no pre-connect audio no microphone")));
    // The first session is disposed of before start() puts a second one in its place.
    await(session->dispose());

    room = std::make_shared<fakes::FakeCallRoom>(QStringLiteral("me"));
    room->sendError = RoomError(RoomError::Kind::NotConnected, QStringLiteral("the room closed"));
    start();
    room->speak(audio(100, 'a'));
    connected();
    room->addRemote(AgentRoomFixture::agent(QStringLiteral("listening")));
    flushEvents();
    EXPECT_FALSE(session->error()) << "the conversation goes on without the buffer";
    // The tail of the line is the room error's own text, so the log tells why the send failed.
    EXPECT_TRUE(log.contains(QStringLiteral("LiveKit: pre-connect audio not sent the room closed")));
}
