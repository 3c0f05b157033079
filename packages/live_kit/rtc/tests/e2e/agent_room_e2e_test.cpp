// The AI agent's voice room on our room client, with the fake agent
// (testing/livekit/agent.mjs on LiveKit's own client) in the stand-in SFU.
// Runs in the network namespace of testing/livekit/in-namespace.sh (ctest
// label calls-e2e).
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTextDocument>
#include <QTimer>
#include <QUuid>

#include "../../../src/ai_agent/room_views.h"
#include "../../../tests/ai_agent_fixture.h"
#include "live_kit/ai_agent/agent_session.h"
#include "live_kit/ai_agent/room_page.h"
#include "live_kit/room/call_rooms.h"
#include "livekit_peer.h"
#include "shared/framework/app_router.h"
#include "shared/framework/navigator.h"
#include "shared/framework/translations.h"
#include "testing/animations.h"
#include "testing/test_environment.h"

using namespace live_kit;
using namespace live_kit::rtc::e2e;
using testing_support::await;
using testing_support::processEventsUntil;
using namespace std::chrono_literals;

namespace {

// Each message of the peer is a JSON object that names itself in its "event" field. An object
// without that field gives an empty string here, so it matches none of the names the tests pass.
bool isEvent(const QJsonObject& event, const char* name) { return event.value("event").toString() == name; }

// One session per test: SetUp readies a room on the test devices, makeSession moves that room into
// the session, and TearDown disposes of the session. The peer is started by the test itself, since
// whether the agent comes before or after us is what the tests vary.
class AgentRoomEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp skips the test's body but not TearDown, which is why TearDown
        // checks for a session first.
        ASSERT_TRUE(standIn.valid()) << "the calls tests run inside testing/livekit/in-namespace.sh (scripts/test)";
        auto room = CallRooms::create();
        ASSERT_TRUE(room);
        await(room->setAudioInput(QStringLiteral(QUORVEL_TEST_MICROPHONE)));
        await(room->setAudioOutput(QStringLiteral(QUORVEL_TEST_SPEAKER)));
        devices = TestDevices::open();
        ASSERT_TRUE(devices.valid()) << "the test devices plug-in is not loaded";
        // The second argument switches the sound: 0 is silence, 1 the tone. The microphone starts
        // silent, so the agent has nothing to transcribe before a test speaks, and the hearing is
        // reset so that firstLoudMs belongs to this test.
        devices.tone(660, 0);
        devices.resetHearing();
        // Handed over once the checks above have passed; until makeSession takes it, the fixture
        // owns the room.
        m_room = std::move(room);
    }
    void TearDown() override {
        // Awaited while the session still exists, because disposing needs the event loop; the
        // object is released after that. The session is null when SetUp failed before one was
        // made.
        if (session) await(session->dispose());
        session.reset();
    }

    // The session on our room, its token for the stand-in; the agent has
    // `agentWait` to be there.
    void startSession(std::chrono::milliseconds agentWait = 20s) {
        // Joins and waits until we are in the room. It does not wait for an agent: that shows
        // later in session->agent().
        makeSession(agentWait);
        await(session->start(), 40s);
        // The streamed part is evaluated only when the assertion fails, so error() is not
        // dereferenced while it is empty.
        ASSERT_FALSE(session->error()) << session->error()->message().toStdString();
    }
    // Builds the session without starting it, for tests that act while the join is under way. It
    // moves m_room away, so it can be called once in a test.
    void makeSession(std::chrono::milliseconds agentWait = 20s) {
        AgentSessionOptions options;
        // Captures the fixture, which outlives the session: TearDown disposes of and resets it.
        // The token is made when the session asks for one, for our identity in this test's room.
        options.fetchToken = [this]() -> QCoro::Task<AgentConnectionDetails> {
            co_return AgentConnectionDetails{standIn.url, standIn.token(identity, roomName), roomName};
        };
        options.agentConnectTimeout = agentWait;
        session = makeAgentSession(std::move(m_room), std::move(options));
        // Keeps the history of the agent's states with repeats in a row dropped: listening,
        // listening, thinking is stored as listening, thinking. A change that comes while the
        // agent has no state adds nothing.
        changes = session->changes().listen([this](int) {
            const auto state = session->agent().state;
            if (state && (states.isEmpty() || states.last() != *state)) states << *state;
        });
    }

    // Returns once the agent is in the room. The check is an EXPECT because gtest's fatal
    // assertions need a function returning void; after a failure the caller still gets the peer
    // and can read its errors.
    std::unique_ptr<LiveKitPeer> startAgent() {
        auto agent = std::make_unique<LiveKitPeer>(standIn, roomName, QStringLiteral("agent"), QStringList{},
                                                   QStringLiteral("agent.mjs"));
        EXPECT_TRUE(agent->waitForEvent("connected")) << agent->errors().constData();
        return agent;
    }

    // Kind and whole text must both match, so a transcript that has so far arrived in part does
    // not count. Returns a copy of the first match, or nothing.
    std::optional<AgentMessage> message(AgentMessage::Kind kind, const QString& text) const {
        for (const auto& m : session->messages())
            if (m.kind == kind && m.text == text) return m;
        return std::nullopt;
    }
    bool waitForMessage(AgentMessage::Kind kind, const QString& text) {
        return processEventsUntil([&] { return message(kind, text).has_value(); }, 20s);
    }

    const StandIn standIn = StandIn::fromEnvironment();
    // Eight hex digits of a fresh UUID. gtest builds a new fixture for each test, so a peer left
    // over from one test is not in the next one's room.
    const QString roomName = QStringLiteral("agent-") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    const QString identity = QStringLiteral("sso-1");
    std::unique_ptr<IAgentSession> session;
    common::Subscription changes;
    QStringList states;
    TestDevices devices;

private:
    // Private, so that test bodies reach the room through the session and not behind its back.
    std::unique_ptr<ICallRoom> m_room;
};

}  // namespace

TEST_F(AgentRoomEndToEnd, TheAgentAnswersAtOnceAndBothSidesAreTranscribed) {
    auto agent = startAgent();
    // Wall-clock time, because it is subtracted from firstLoudMs, which counts from the same
    // epoch. The agent is already connected here, so its start-up is not part of the figure.
    const qint64 joinStarted = QDateTime::currentMSecsSinceEpoch();
    startSession();

    // The greeting: the agent speaks as soon as we are in the room.
    ASSERT_TRUE(processEventsUntil([&] { return devices.heard().firstLoudMs > 0; }, 20s)) << "no agent audio";
    // A join begun at 5000 with the first loud sound at 5450 gives 450 ms, within the bound at the
    // end of the test.
    const qint64 joinToAgentAudio = devices.heard().firstLoudMs - joinStarted;
    // The agent's voice is a 440 Hz tone; 421 to 459 Hz pass and 460 does not. Our own microphone
    // would be 660 Hz, so the two cannot be taken for each other.
    EXPECT_TRUE(processEventsUntil([&] { return std::abs(devices.heard().frequency - 440) < 20; }, 10s))
        << "heard " << devices.heard().frequency << " Hz";
    ASSERT_TRUE(waitForMessage(AgentMessage::Kind::AgentTranscript, QStringLiteral("Hello, how can I help?")));
    // Two states are asked for so that a first "listening", before the greeting was spoken, does
    // not end the wait. The size check also keeps last() from being called on an empty list.
    ASSERT_TRUE(processEventsUntil([&] { return states.size() >= 2 && states.last() == "listening"; }, 20s));
    EXPECT_TRUE(session->agent().isReady());

    // What we type reaches the agent, which thinks, then answers.
    await(session->sendText(QStringLiteral("Plan my day ✓")));
    const auto typed = agent->waitFor([](const QJsonObject& e) { return isEvent(e, "text"); }, 20s);
    ASSERT_TRUE(typed);
    // The tick is outside ASCII, so the comparison also shows that the text's encoding survives
    // the trip.
    EXPECT_EQ(typed->value("text").toString(), QStringLiteral("Plan my day ✓"));
    EXPECT_EQ(typed->value("from").toString(), identity);
    EXPECT_TRUE(message(AgentMessage::Kind::UserInput, QStringLiteral("Plan my day ✓")));
    ASSERT_TRUE(waitForMessage(AgentMessage::Kind::AgentTranscript, QStringLiteral("You wrote: Plan my day ✓")));
    EXPECT_TRUE(states.contains(QStringLiteral("thinking"))) << states.join(u' ').toStdString();
    EXPECT_TRUE(states.contains(QStringLiteral("speaking"))) << states.join(u' ').toStdString();

    // What we say is transcribed as ours.
    ASSERT_TRUE(processEventsUntil([&] { return states.last() == "listening"; }, 20s));
    // Sounded only after the agent is listening again. A pure tone holds no words: the sentence
    // expected next is a fixed one that the fake agent sends as our transcript.
    devices.tone(660, 1);
    ASSERT_TRUE(waitForMessage(AgentMessage::Kind::UserTranscript, QStringLiteral("What can you do?")));
    devices.tone(660, 0);
    ASSERT_TRUE(
        waitForMessage(AgentMessage::Kind::AgentTranscript, QStringLiteral("I can keep you company in tests.")));

    const QString figures =
        QStringLiteral("calls-e2e figures: agent room, join to first agent audio %1 ms\n").arg(joinToAgentAudio);
    std::fputs(qPrintable(figures), stdout);
    // Flushed at once so that the line keeps its place among the output of others writing to the
    // same terminal or log.
    std::fflush(stdout);
    if (const QString path = qEnvironmentVariable("QUORVEL_CALLS_FIGURES"); !path.isEmpty()) {
        // Opened for appending, so figures of several tests collect in one file. A file that
        // cannot be opened does not fail the test.
        QFile file(path);
        if (file.open(QIODevice::Append)) file.write(figures.toUtf8());
    }
    // Sanitizers slow the program down, so their builds print the figure without being held to it.
    if (!testing_support::sanitizedBuild()) EXPECT_LE(joinToAgentAudio, 1000);
}

TEST_F(AgentRoomEndToEnd, WhatWeSayWhileConnectingReachesTheAgentWhenItJoins) {
    // Not startSession, which would return only after the join: this test has to speak while
    // start() is still running.
    makeSession();
    auto starting = session->start();
    // The microphone is captured from the start, before the room is there.
    devices.tone(660, 1);
    const qint64 spokeAt = QDateTime::currentMSecsSinceEpoch();
    await(std::move(starting), 40s);
    ASSERT_FALSE(session->error()) << session->error()->message().toStdString();
    // (The published microphone is a source of its own.)
    devices.tone(660, 1);
    // Kept to compare with the trackId sent along with the held audio, which tells the agent whose
    // track the recording belongs to.
    const auto trackId = session->room().microphoneTrackSid();
    ASSERT_TRUE(trackId);

    // The agent joins only now, after we are connected and have been sounding the tone, so what
    // was said before has to come from the session's buffer.
    auto agent = startAgent();
    const auto got = agent->waitFor([](const QJsonObject& e) { return isEvent(e, "preconnect"); }, 20s);
    ASSERT_TRUE(got) << agent->errors().constData();
    // Time from the tone to the agent's report, an upper bound for how much speech can have been
    // held.
    const qint64 heldMs = QDateTime::currentMSecsSinceEpoch() - spokeAt;
    EXPECT_EQ(got->value("from").toString(), identity);
    EXPECT_EQ(got->value("mimeType").toString(), "audio/pcm");
    // 48000 samples a second, one channel, two bytes a sample: 96000 bytes a second or 96 a
    // millisecond. The byte limits below follow from this.
    EXPECT_EQ(got->value("sampleRate").toInt(), 48000);
    EXPECT_EQ(got->value("channels").toInt(), 1);
    EXPECT_EQ(got->value("trackId").toString(), *trackId);
    // From the start until the agent listened: at most that long, at most 10 s,
    // whole 16-bit samples, and our tone in it.
    const qint64 bytes = got->value("bytes").toInteger();
    EXPECT_EQ(bytes % 2, 0);
    EXPECT_GE(bytes, 48000 * 2 / 5) << "less than 200 ms";
    // The extra second leaves room for sound captured between start() and spokeAt. Held for 3000
    // ms, the limit is 4000 * 96 = 384000 bytes; held for 12000 ms, the 10 s cap applies and it is
    // 960000.
    EXPECT_LE(bytes, std::min<qint64>(heldMs + 1000, 10000) * 96);
    EXPECT_GE(got->value("loudMs").toInt(), 100);
    EXPECT_NEAR(got->value("frequency").toDouble(), 660, 20);

    // The microphone's publication goes on: once the agent has greeted us, it
    // hears us live.
    devices.tone(660, 0);
    ASSERT_TRUE(waitForMessage(AgentMessage::Kind::AgentTranscript, QStringLiteral("Hello, how can I help?")));
    ASSERT_TRUE(processEventsUntil([&] { return states.last() == "listening"; }, 20s));
    devices.tone(660, 1);
    EXPECT_TRUE(waitForMessage(AgentMessage::Kind::UserTranscript, QStringLiteral("What can you do?")));
    devices.tone(660, 0);
    // Counted over the whole run, at its end: speaking live after the greeting must not send the
    // buffer a second time.
    EXPECT_EQ(std::count_if(agent->events.begin(), agent->events.end(),
                            [](const QJsonObject& e) { return isEvent(e, "preconnect"); }),
              1);
}

TEST_F(AgentRoomEndToEnd, AnAgentThatNeverComesTimesOut) {
    // The join itself succeeds without an agent, as startSession checks. The 2 s run out inside
    // the session and turn the agent's status to Failed; the 20 s below only bound the test.
    startSession(2s);
    EXPECT_TRUE(processEventsUntil([&] { return session->agent().lifecycle == AgentStatus::Lifecycle::Failed; }, 20s));
    EXPECT_EQ(session->agent().failure, AgentStatus::Failure::Timeout);
}

TEST_F(AgentRoomEndToEnd, AnAgentThatLeavesIsLost) {
    auto agent = startAgent();
    startSession();
    // The agent must have been ready first: losing it then is reported as Left, where one that was
    // never there gives Timeout.
    ASSERT_TRUE(processEventsUntil([&] { return session->agent().isReady(); }, 20s));
    agent->send({{"cmd", "leave"}});
    EXPECT_TRUE(processEventsUntil([&] { return session->agent().lifecycle == AgentStatus::Lifecycle::Failed; }, 20s));
    EXPECT_EQ(session->agent().failure, AgentStatus::Failure::Left);
}

namespace {

// The room page over our room client: the voice session names the stand-in's
// room, as the stand-in's voice-session route does.
class AgentRoomPageEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(standIn.valid()) << "the calls tests run inside testing/livekit/in-namespace.sh (scripts/test)";
        // The banner tests compare English sentences, so the language is fixed and not taken from
        // the machine.
        shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en"));
        sessions->answer = squad_domain::VoiceSessionEntity{standIn.url, standIn.token(identity, roomName), roomName,
                                                            QStringLiteral("run-1")};
        // Registered before a page opens and unregistered in TearDown, since the locator is shared
        // by the whole process.
        common::ServiceLocator::instance().registerSingleton<squad_domain::OpenVoiceSessionUseCase>(
            std::make_shared<squad_domain::OpenVoiceSessionUseCase>(sessions));
        navigator.resize(420, 780);
        navigator.show();
        shared::AppRouter::setNavigator(&navigator);
        // A plain page at the bottom of the stack: TearDown pops until this one is left, which
        // takes the room page down.
        navigator.push(shared::AppRouter::pageRoute(new QLabel(QStringLiteral("home")), {"/", {}}));
    }
    void TearDown() override {
        while (navigator.depth() > 1) navigator.pop();
        // Qt does not deliver deferred deletions from a plain processEvents call at the same loop
        // level, so they are sent explicitly. Deleting one object can post the deletion of
        // another, hence several rounds, all before the navigator and controllers go.
        for (int i = 0; i < 3; ++i) {
            testing_support::flushEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        shared::AppRouter::setNavigator(nullptr);
        shared::Controllers::reset();
        CallClock::install(nullptr);
        common::ServiceLocator::instance().unregister<squad_domain::OpenVoiceSessionUseCase>();
    }

    // Returns when the page's controller is connected, or after 40 s with a recorded failure. The
    // agent need not be there yet.
    RoomPage* open() {
        auto* page = new RoomPage({QStringLiteral("agent-7"), QStringLiteral("Ivra")});
        shared::AppRouter::pushSlideRightAny(page, {.pageName = QStringLiteral("RoomPage")});
        // The local variable hides the member of the same name. The member is what pill() and
        // banner() look through.
        this->page = page;
        EXPECT_TRUE(processEventsUntil([&] { return page->controller()->isConnected.value(); }, 40s));
        return page;
    }
    // The page may hold more than one status widget; the one not hidden within the page counts.
    // Null when there is no page or none is showing, so callers that poll must check it.
    RoomAgentStatus* pill() const {
        if (!page) return nullptr;
        for (auto* status : page->findChildren<RoomAgentStatus*>())
            if (status->isVisibleTo(page)) return status;
        return nullptr;
    }
    // Empty while there is no page, no banner or a hidden one, so a wait for a certain sentence
    // simply goes on.
    QString banner() const {
        auto* banner = page ? page->findChild<SessionErrorBanner*>(QStringLiteral("sessionErrorBanner")) : nullptr;
        return banner && banner->isVisible() ? banner->message() : QString();
    }
    // The animations are settled before the folder is looked up, so the page is in the same state
    // afterwards whether or not pictures are wanted.
    void save(const char* name) {
        testing_support::settleAnimations();  // the fades end
        const QString dir = qEnvironmentVariable("QUORVEL_SCREENSHOTS");
        if (dir.isEmpty()) return;
        QDir().mkpath(dir);
        navigator.grab().save(QDir(dir).filePath(QString::fromLatin1(name)));
    }

    const StandIn standIn = StandIn::fromEnvironment();
    const QString roomName = QStringLiteral("agent-") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    const QString identity = QStringLiteral("sso-1");
    std::shared_ptr<live_kit::testing::FakeVoiceSessions> sessions =
        std::make_shared<live_kit::testing::FakeVoiceSessions>();
    shared::Navigator navigator;
    // Becomes null by itself when the page is deleted, which the helpers above rely on.
    QPointer<RoomPage> page;
};

}  // namespace

TEST_F(AgentRoomPageEndToEnd, ThePillFollowsTheAgentAndTheTranscriptShowsBothSides) {
    auto agent = std::make_unique<LiveKitPeer>(standIn, roomName, QStringLiteral("agent"), QStringList{},
                                               QStringLiteral("agent.mjs"));
    ASSERT_TRUE(agent->waitForEvent("connected")) << agent->errors().constData();
    open();
    // The pill's statuses as they come.
    QList<RoomAgentStatusKind> seen;
    QTimer watch;
    // Sampled by a timer, with repeats dropped. The lambda refers to locals; the timer is declared
    // after the list and so is destroyed before it.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* status = pill(); status && (seen.isEmpty() || seen.last() != status->status()))
            seen << status->status();
    });
    watch.start(5);
    // Looks for the expected statuses in order, allowing others in between. Seen waiting,
    // speaking, thinking, listening, the pair speaking, listening matches: at becomes 1, then 2.
    // For listening, speaking it stops at 1 and the answer is false.
    const auto sawInOrder = [&](QList<RoomAgentStatusKind> expected) {
        qsizetype at = 0;
        for (const auto status : seen)
            if (at < expected.size() && status == expected[at]) ++at;
        return at == expected.size();
    };
    ASSERT_TRUE(processEventsUntil(
        [&] {
            return sawInOrder({RoomAgentStatusKind::speaking, RoomAgentStatusKind::listening});
        },
        20s));
    const auto& messages = page->controller()->session().messages();
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.first().text, QStringLiteral("Hello, how can I help?"));

    // Without this the greeting's speaking and listening would still be in the list when the
    // answer is judged.
    seen.clear();
    // Goes through the page's own text field, from which sendMessage takes the text, and not
    // straight to the session.
    page->controller()->textController()->setPlainText(QStringLiteral("Plan my day"));
    await(page->controller()->sendMessage());
    ASSERT_TRUE(agent->waitFor([](const QJsonObject& e) { return isEvent(e, "text"); }, 20s));
    ASSERT_TRUE(processEventsUntil(
        [&] {
            return sawInOrder(
                {RoomAgentStatusKind::thinking, RoomAgentStatusKind::speaking, RoomAgentStatusKind::listening});
        },
        20s));
    EXPECT_TRUE(processEventsUntil(
        [&] { return page->controller()->session().messages().last().text == "You wrote: Plan my day"; }, 20s));
    save("agent_room_e2e_listening.png");
    page->controller()->toggleAgentScreenMode();
    save("agent_room_e2e_transcript.png");
}

TEST_F(AgentRoomPageEndToEnd, AnAgentThatNeverComesIsSaidInTheBanner) {
    // No agent: after the wait (20 s on the room's clock).
    auto clock = std::make_shared<fakes::FakeCallClock>();
    // Installed before the page opens, so that the wait for the agent is started on this clock.
    // TearDown removes it.
    CallClock::install(clock);
    open();
    EXPECT_EQ(pill()->status(), RoomAgentStatusKind::waiting);
    // The whole wait passes in one step; the 5 s below are real time for the banner to appear.
    clock->advance(20s);
    EXPECT_TRUE(processEventsUntil([&] { return banner() == "Agent did not connect"; }, 5s)) << banner().toStdString();
}

TEST_F(AgentRoomPageEndToEnd, AnAgentThatLeavesIsSaidInTheBanner) {
    auto agent = std::make_unique<LiveKitPeer>(standIn, roomName, QStringLiteral("agent"), QStringList{},
                                               QStringLiteral("agent.mjs"));
    ASSERT_TRUE(agent->waitForEvent("connected")) << agent->errors().constData();
    open();
    // Leaving counts as unexpected only for an agent that was there, so readiness comes first.
    ASSERT_TRUE(processEventsUntil([&] { return page->controller()->session().agent().isReady(); }, 20s));
    agent->send({{"cmd", "leave"}});
    EXPECT_TRUE(processEventsUntil([&] { return banner() == "Agent left the room unexpectedly"; }, 20s))
        << banner().toStdString();
}
