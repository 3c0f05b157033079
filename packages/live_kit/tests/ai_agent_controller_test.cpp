/*
 * Drives AiAgentLiveKitController through a whole voice session: microphone permission, session
 * request, room join, the agent's arrival, messages, hang-up. A test sets the answer or error of a
 * fake, awaits the controller's coroutine, then compares the controller's values, its session and
 * what the fakes recorded. The room, the session service, the permissions and the clock come from
 * AgentRoomFixture, so no network or real time is involved. Several tests compare the complete
 * list of log lines, so an added log line shows up here.
 */
#include <gtest/gtest.h>

#include <QTextDocument>

#include "ai_agent_fixture.h"
#include "testing/await.h"
#include "testing/log_capture.h"

using namespace live_kit;
using namespace live_kit::testing;
using testing_support::await;
using testing_support::flushEvents;

namespace {

struct AiAgentController : ::testing::Test, AgentRoomFixture {
    AiAgentController() {
        // The AgentRoomFixture base is built before this body runs, so its fakes are already
        // installed when the controller is made.
        controller = shared::Controllers::put(std::make_unique<AiAgentLiveKitController>(QStringLiteral("agent-7")),
                                              QStringLiteral("room_call_test"));
    }
    ~AiAgentController() override {
        // This runs before the base's destructor, so the controller closes while the fake room,
        // clock and permissions are still installed; the flush then runs what closing has posted.
        shared::Controllers::reset();
        flushEvents();
    }
    bool connect() { return await(controller->connect()); }
    // A connected room whose agent is listening.
    void connectWithAgent() {
        // A fatal assertion needs a function returning void, so this helper hands back no result.
        ASSERT_TRUE(connect());
        room->addRemote(agent(QStringLiteral("listening")));
    }

    // Not owned: the registry holds the controller, and the pointer is valid until the
    // registration is removed or reset.
    AiAgentLiveKitController* controller = nullptr;
};

// A failure as the service answers it, with a JSON body and a status; the refusal's code is taken
// from that body.
common::FailurePtr serverFailure(common::Json body, int status) {
    return std::make_shared<common::ServerFailure>(std::make_optional(std::move(body)), status);
}

}  // namespace

TEST_F(AiAgentController, ConnectAsksForTheSessionAndJoinsItsRoomWithTheMicrophoneOn) {
    testing_support::LogCapture log;
    EXPECT_TRUE(connect());
    ASSERT_EQ(sessions->asked.size(), 1);
    EXPECT_EQ(sessions->asked[0].agentId, "agent-7");
    EXPECT_EQ(sessions->asked[0].language, "en");
    // This is the zone from the reader the fixture installs, so the result does not depend on the
    // machine.
    EXPECT_EQ(sessions->asked[0].timezone, "Europe/Bucharest");
    ASSERT_EQ(room->connects.size(), 1);
    EXPECT_EQ(room->connects[0].url, "wss://agents.test/rtc");
    EXPECT_EQ(room->connects[0].token, kAgentToken);
    EXPECT_FALSE(room->connects[0].options.e2eeKey.has_value());
    EXPECT_FALSE(room->connects[0].options.adaptiveStream);
    EXPECT_FALSE(room->connects[0].options.dynacast);
    // Filled by the room factory, so it has a value only once a room was made.
    ASSERT_TRUE(audioOptions.has_value());
    EXPECT_TRUE(audioOptions->echoCancellation && audioOptions->noiseSuppression && audioOptions->autoGainControl);
    EXPECT_FALSE(audioOptions->highPassFilter);
    EXPECT_TRUE(audioOptions->dtx && audioOptions->red);
    // The whole list is compared: the microphone is switched on once, with no switching off in
    // between.
    EXPECT_EQ(room->microphoneSwitches, QList<bool>{true});
    EXPECT_EQ(room->capturesMade, 1) << "pre-connect audio is on";
    EXPECT_TRUE(controller->isConnected.value());
    EXPECT_FALSE(controller->isStarting.value());
    EXPECT_FALSE(controller->refusal.value().has_value());
    EXPECT_EQ(log.lines(), QStringList{"LiveKit: starting session connection"});
    EXPECT_FALSE(log.contains(QString::fromLatin1(kAgentToken)));
}

TEST_F(AiAgentController, ARefusedSessionKeepsTheServiceCodeAndDropsTheSessionError) {
    struct Case {
        const char* name;
        common::FailurePtr failure;
        std::optional<QString> code;
    };
    // The code is read from the "code" key, and only if the body is a map; the status plays no
    // part, as the 200 case shows. The number 7 becomes the text "7". A null code, a list, a bare
    // text or a failure without a response still gives a refusal, but one without a code.
    const QList<Case> cases{
        {"code in a map", serverFailure({{"code", "voice_quota_exceeded"}}, 429), "voice_quota_exceeded"},
        {"code with status 200", serverFailure({{"code", "voice_unavailable"}}, 200), "voice_unavailable"},
        {"numeric code", serverFailure({{"code", 7}}, 400), "7"},
        {"null code", serverFailure({{"code", nullptr}}, 400), std::nullopt},
        {"list body", serverFailure(common::Json::array({"voice_quota_exceeded"}), 429), std::nullopt},
        {"text body", serverFailure("voice_quota_exceeded", 500), std::nullopt},
        {"no response", std::make_shared<common::OtherFailure>(QStringLiteral("offline")), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sessions->answer = common::Left<common::FailurePtr>{c.failure};
        EXPECT_FALSE(connect());
        ASSERT_TRUE(controller->refusal.value().has_value());
        EXPECT_EQ(controller->refusal.value()->code, c.code);
        // The refusal takes the place of the session's error, so one failure is not reported
        // twice.
        EXPECT_FALSE(controller->session().error().has_value());
        EXPECT_FALSE(controller->isConnected.value());
        EXPECT_FALSE(controller->isStarting.value());
    }
    // None of the seven refusals got as far as joining the room.
    EXPECT_TRUE(room->connects.isEmpty());
    // The next attempt starts without the old refusal.
    sessions->answer = squad_domain::VoiceSessionEntity{"wss://agents.test/rtc", kAgentToken, "room-1", "run-1"};
    // The same controller is used again after seven refusals, so a refusal must leave it able to
    // start.
    EXPECT_TRUE(connect());
    EXPECT_FALSE(controller->refusal.value().has_value());
}

TEST_F(AiAgentController, ARefusalSpeaksItsCode) {
    EXPECT_EQ(VoiceSessionRefusal(QStringLiteral("voice_unavailable")).toString(),
              "VoiceSessionRefusal(voice_unavailable)");
    EXPECT_EQ(toString(AgentScreenState::transcription), "AgentScreenState.transcription");
}

TEST_F(AiAgentController, ADeniedMicrophoneStartsNothingAndLogsNothing) {
    permissions->microphone = false;
    testing_support::LogCapture log;
    EXPECT_FALSE(connect());
    // The permission is asked before the session, so a denial costs the service no request.
    EXPECT_TRUE(sessions->asked.isEmpty());
    EXPECT_TRUE(room->connects.isEmpty());
    EXPECT_EQ(room->capturesMade, 0) << "nothing is heard without the permission";
    EXPECT_FALSE(controller->isStarting.value());
    // Not even the line about starting the session appears, so the denial returns before that line
    // is logged.
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST_F(AiAgentController, AFailedRoomIsAConnectionErrorOfTheSession) {
    room->connectError = RoomError(RoomError::Kind::Refused, QStringLiteral("join refused (401)"));
    EXPECT_FALSE(connect());
    ASSERT_TRUE(controller->session().error().has_value());
    // The session puts its own prefix before the room's message. The service did grant a session
    // here, so there is no refusal: the two kinds of failure stay apart.
    EXPECT_EQ(controller->session().error()->message(), "Connection failed: join refused (401)");
    EXPECT_FALSE(controller->refusal.value().has_value());
    EXPECT_FALSE(controller->isConnected.value());
}

TEST_F(AiAgentController, ASecondConnectWhileStartingIsIgnored) {
    // Holding the join keeps the first attempt pending, and the flush carries it that far, so
    // isStarting is true when the second one arrives.
    room->holdConnect = true;
    auto first = controller->connect();
    flushEvents();
    ASSERT_TRUE(controller->isStarting.value());
    // Capturing begins after the first attempt has logged its start, so only the line of the
    // ignored attempt is expected.
    testing_support::LogCapture log;
    EXPECT_FALSE(await(controller->connect()));
    EXPECT_EQ(log.lines(), QStringList{"LiveKit: connection attempt ignored, session already starting"});
    room->releaseConnect();
    // The ignored attempt returned false without disturbing the first, which still succeeds with a
    // single join.
    EXPECT_TRUE(await(std::move(first)));
    EXPECT_EQ(room->connects.size(), 1);
}

TEST_F(AiAgentController, TheConnectedFlagFollowsTheSession) {
    ASSERT_TRUE(connect());
    room->dropSignal();
    EXPECT_TRUE(controller->isConnected.value()) << "reconnecting counts as connected";
    room->resumeSignal();
    EXPECT_TRUE(controller->isConnected.value());
    // Unlike a dropped signal, a disconnect by the server is final and clears the flag.
    room->serverDisconnect(RoomDisconnectReason::RoomDeleted);
    EXPECT_FALSE(controller->isConnected.value());
}

TEST_F(AiAgentController, ATimeZoneThatCannotBeReadGoesOutEmpty) {
    // Replaces the fixture's reader before connecting. The exception must not stop the session: an
    // empty zone is sent and the exception's text goes to the log.
    AiAgentLiveKitController::installTimezoneReader([]() -> QString { throw std::runtime_error("no zone file"); });
    testing_support::LogCapture log;
    EXPECT_TRUE(connect());
    ASSERT_EQ(sessions->asked.size(), 1);
    EXPECT_EQ(sessions->asked[0].timezone, "");
    EXPECT_TRUE(log.contains(QStringLiteral("LiveKit: no timezone no zone file")));
}

TEST_F(AiAgentController, TheInputSendsWhatWasTypedAsItIs) {
    connectWithAgent();
    struct Case {
        QString typed;
        bool sent;
    };
    // Nothing is trimmed: three spaces are sent as three spaces, and only a truly empty input is
    // held back.
    const QList<Case> cases{{"", false}, {"   ", true}, {"hello agent", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // One room serves all the cases, so the texts of the case before are dropped first.
        room->sentTexts.clear();
        controller->textController()->setPlainText(c.typed);
        // The flag follows the raw text too, so it is true for blanks alone.
        EXPECT_EQ(controller->hasText.value(), !c.typed.isEmpty());
        await(controller->sendMessage());
        // The input is empty after sendMessage() in each case, whether or not something was sent.
        EXPECT_TRUE(controller->textController()->isEmpty());
        EXPECT_FALSE(controller->hasText.value());
        if (c.sent) {
            ASSERT_EQ(room->sentTexts.size(), 1);
            EXPECT_EQ(room->sentTexts[0].text, c.typed);
            EXPECT_EQ(room->sentTexts[0].topic, "lk.chat");
            // The user's own text joins the session's messages as soon as it is sent, without
            // waiting for the agent.
            EXPECT_EQ(controller->session().messages().last().text, c.typed);
            EXPECT_EQ(controller->session().messages().last().kind, AgentMessage::Kind::UserInput);
        } else {
            EXPECT_TRUE(room->sentTexts.isEmpty());
        }
    }
    // A failed send is the session's sender error.
    room->sendError = RoomError(RoomError::Kind::NotConnected, QStringLiteral("channel closed"));
    controller->textController()->setPlainText(QStringLiteral("lost"));
    await(controller->sendMessage());
    ASSERT_TRUE(controller->session().error().has_value());
    EXPECT_EQ(controller->session().error()->message(), "Message sender failed: channel closed");
}

TEST_F(AiAgentController, TheMicrophoneToggles) {
    testing_support::LogCapture log;
    // Before connecting there is no participant to switch, so the call passes without a switch or
    // a log line.
    await(controller->toggleMicrophone());
    EXPECT_TRUE(room->microphoneSwitches.isEmpty()) << "no local participant yet";
    EXPECT_TRUE(log.lines().isEmpty());
    ASSERT_TRUE(connect());
    // Drops the line logged by connecting, so the later comparison sees the microphone alone.
    log.clear();
    // Connecting turned the microphone on, so the first toggle turns it off and the next one tries
    // to turn it on.
    await(controller->toggleMicrophone());
    EXPECT_FALSE(room->microphoneEnabled());
    room->microphoneError = RoomError(RoomError::Kind::Media, QStringLiteral("no device"));
    await(controller->toggleMicrophone());
    // The word "on" is the direction that was tried: the microphone was off when this toggle came.
    EXPECT_EQ(log.lines(), QStringList{"LiveKit: microphone on failed no device"});
    // A failing device is logged but does not end the session.
    EXPECT_TRUE(controller->isConnected.value());
}

TEST_F(AiAgentController, HangingUpEmptiesTheTranscriptAndShowsTheAgentAgain) {
    connectWithAgent();
    // Puts one entry in the transcript, so that finding it empty after the hang-up means
    // something.
    room->receiveText(transcript(QStringLiteral("Hello"), QStringLiteral("agent-PA_agent"), QStringLiteral("s1")));
    controller->toggleAgentScreenMode();
    EXPECT_EQ(controller->screenState.value(), AgentScreenState::transcription);
    await(controller->disconnect());
    EXPECT_TRUE(controller->session().messages().isEmpty());
    EXPECT_EQ(controller->screenState.value(), AgentScreenState::visualizer);
    EXPECT_FALSE(controller->isConnected.value());
    EXPECT_EQ(room->disconnects, 1);
}

TEST_F(AiAgentController, CleaningUpTwiceReleasesTheRoomOnce) {
    ASSERT_TRUE(connect());
    await(controller->cleanUp());
    // The second call finds the work done: the count below stays at one disconnect.
    await(controller->cleanUp());
    EXPECT_EQ(room->disconnects, 1);
    EXPECT_TRUE(controller->isCleanedUp());
    // Removing the registration closes it again: still nothing more.
    shared::Controllers::remove<AiAgentLiveKitController>(QStringLiteral("room_call_test"));
    flushEvents();
    // From here on the controller pointer must not be used; the counts come from the fixture,
    // which outlives it.
    EXPECT_EQ(room->disconnects, 1);
    EXPECT_EQ(roomsMade, 1);
}

// ---- the agent session ----

TEST_F(AiAgentController, TheAgentHasTwentySecondsToListen) {
    struct Case {
        const char* name;
        QString state;            // the agent's state when it joins; none: no agent
        std::chrono::seconds at;  // when it joins
        bool fails;
    };
    // The time runs from the connect. An agent listening at 19 s is in time; one that joins at 5 s
    // but stays initializing still fails at 20 s, so joining is not enough. At 21 s the failure
    // has already happened.
    const QList<Case> cases{
        {"never comes", {}, std::chrono::seconds(0), true},
        {"comes listening in time", QStringLiteral("listening"), std::chrono::seconds(19), false},
        {"stays initializing", QStringLiteral("initializing"), std::chrono::seconds(5), true},
        {"comes too late", QStringLiteral("speaking"), std::chrono::seconds(21), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(connect());
        EXPECT_EQ(controller->session().agent().lifecycle, AgentStatus::Lifecycle::Connecting);
        // The fake clock runs on from case to case, so each case measures from its own start.
        const auto before = clock->now();
        if (!c.state.isEmpty()) {
            clock->advance(c.at);
            // Past the limit the session has failed already, and the late agent is not added to
            // its room.
            if (controller->session().agent().lifecycle != AgentStatus::Lifecycle::Failed)
                room->addRemote(agent(c.state));
        }
        // Brings the clock to 20 s after the connect, whatever was advanced before: 20 s more if
        // no agent came, 1 s after a join at 19 s, 15 s after one at 5 s.
        clock->advance(before + std::chrono::seconds(20) - clock->now());
        const auto status = controller->session().agent();
        EXPECT_EQ(status.lifecycle == AgentStatus::Lifecycle::Failed, c.fails);
        if (c.fails) EXPECT_EQ(status.failure, AgentStatus::Failure::Timeout);
        // Ends this session, so the next case connects afresh with a full waiting time.
        await(controller->disconnect());
    }
}

TEST_F(AiAgentController, AnAgentThatLeavesIsAFailure) {
    connectWithAgent();
    // Built with the default sid, so it has the same identity as the agent already in the room,
    // and the update changes that participant.
    auto speaking = agent(QStringLiteral("speaking"));
    room->updateRemote(speaking);
    EXPECT_EQ(controller->session().agent().state, QStringLiteral("speaking"));
    // An unknown state counts as none.
    speaking.attributes[QStringLiteral("lk.agent.state")] = QStringLiteral("dancing");
    room->updateRemote(speaking);
    EXPECT_FALSE(controller->session().agent().state.has_value());
    room->removeRemote(speaking.identity);
    // A departure has its own failure kind, distinct from the timeout.
    EXPECT_EQ(controller->session().agent().failure, AgentStatus::Failure::Left);
    EXPECT_TRUE(controller->isConnected.value()) << "the room stays until the banner is closed";
}

TEST_F(AiAgentController, TranscriptsAreOneMessagePerSegmentOnTheSpeakersSide) {
    connectWithAgent();
    // The segment id is the key. "u1" arrives twice, so its second text replaces the first and
    // keeps index 0, although "a1" came in between. The sender decides the side: "me" is the local
    // participant, the other identity is the agent's.
    room->receiveText(transcript(QStringLiteral("What is"), QStringLiteral("me"), QStringLiteral("u1")));
    room->receiveText(
        transcript(QStringLiteral("Hi, how can I"), QStringLiteral("agent-PA_agent"), QStringLiteral("a1")));
    room->receiveText(transcript(QStringLiteral("What is the time?"), QStringLiteral("me"), QStringLiteral("u1")));
    // Neither the topic nor the attributes are those of a transcript, so this text must leave the
    // list at two messages.
    room->receiveText(RoomText{QStringLiteral("other.topic"), QStringLiteral("ignored"), QStringLiteral("x")});
    const auto& messages = controller->session().messages();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0].text, "What is the time?");
    EXPECT_EQ(messages[0].kind, AgentMessage::Kind::UserTranscript);
    EXPECT_EQ(messages[1].text, "Hi, how can I");
    EXPECT_EQ(messages[1].kind, AgentMessage::Kind::AgentTranscript);
}
