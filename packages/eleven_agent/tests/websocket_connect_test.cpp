/*
 * Tests the conversation over a real loopback socket, the microphone capture, and the service
 * locator's hold on both. The fake server scripts frames, the connection turns them into
 * callbacks, and the test class collects these in lists and counters. Nothing arrives by itself: a
 * test first waits with processEventsUntil() for the effect it expects, then checks the rest.
 * Tests that look at the play queue switch the feeding off first, because the timer would
 * otherwise empty it meanwhile.
 */
#include <gtest/gtest.h>

#include "eleven_agent/connection/websocket_connect.h"
#include "testing/log_capture.h"
#include "voice_agent_fixture.h"

using namespace eleven_agent;
using namespace eleven_agent::testing;
using testing_support::await;
using testing_support::flushEvents;
using testing_support::processEventsUntil;

namespace {

// The order of bases and members matters: the fixture installs the fakes before `connection` is
// built, and `connection` is destroyed before the fixture resets the locator.
struct WebsocketConnectTest : ::testing::Test, VoiceAgentFixture {
    WebsocketConnectTest() {
        // The callbacks are set once and stay in place through every connect and stop of a test.
        connection.onAgentResponse = [this](QString text, QList<QByteArray> audio) { answers.append({text, audio}); };
        connection.onUserTranscript = [this](QString text) { transcripts << text; };
        connection.onPlaybackDone = [this] { ++playbackDone; };
        connection.onAgentAudioStart = [this] { ++audioStarts; };
        connection.onConnectionLost = [this](QString) { ++lost; };
    }
    ~WebsocketConnectTest() override {
        // Stopped here, while the server and the lists the callbacks write to still exist. Tests
        // that have already stopped the connection come through here too, so a repeated stop must
        // be harmless.
        await(connection.stop());
        flushEvents();
    }
    // A failed ASSERT in here leaves only this helper, not the test that called it.
    void open(std::optional<QString> initial = std::nullopt) {
        await(connection.connect(initial));
        // The ping is the first frame and a typed text the second, hence 1 or 2. `received` keeps
        // growing over connections until a test clears it. The client is awaited too, because the
        // server drops frames sent without one.
        ASSERT_TRUE(processEventsUntil([&] { return server.client && server.received.size() >= (initial ? 2 : 1); }));
    }
    // Audio frames applied: the play queue and the answer's audio grew by `n`.
    bool audioApplied(qsizetype n) {
        // Counts the answer's audio and not the play queue, which is capped: after 35 frames the
        // queue holds 30 while this still reaches 35.
        return processEventsUntil([&] { return connection.responseAudio().size() >= n; });
    }

    WebsocketConnect connection;
    QList<std::pair<QString, QList<QByteArray>>> answers;
    QStringList transcripts;
    int playbackDone = 0;
    int audioStarts = 0;
    int lost = 0;
};

QByteArray pcm(int size, char fill) { return QByteArray(size, fill); }

}  // namespace

TEST_F(WebsocketConnectTest, OpensWithThePingThenTheTypedTextAtTheConfiguredAddress) {
    // Capturing starts before the connect, so that the check at the end covers what connecting
    // logs: the signature is part of the address and must not show up there.
    testing_support::LogCapture log;
    open(QStringLiteral("Hello"));
    ASSERT_EQ(server.requests.size(), 1);
    const QUrl url = server.requests[0];
    EXPECT_EQ(url.path(), "/v1/convai/conversation");
    EXPECT_EQ(QUrlQuery(url).queryItemValue(QStringLiteral("agent_id")), "agent0123456789abcdef");
    EXPECT_EQ(QUrlQuery(url).queryItemValue(QStringLiteral("conversation_signature")), kSignature);
    ASSERT_EQ(server.received.size(), 2);
    // The ping is compared as text, spaces included; the user message is parsed, so its key order
    // is free.
    EXPECT_EQ(server.received[0], R"({"type": "ping"})");
    const auto frame = common::parseJson(server.received[1].toUtf8());
    EXPECT_EQ(frame["type"], "user_message");
    EXPECT_EQ(frame["text"], "Hello");
    EXPECT_TRUE(connection.isConnected());
    EXPECT_TRUE(connection.isPlayerReady());
    // The player is opened and started by connecting, before any audio has come.
    EXPECT_EQ(players->opens, 1);
    EXPECT_EQ(players->starts, 1);
    EXPECT_FALSE(log.contains(QString::fromLatin1(kSignature)));
}

TEST_F(WebsocketConnectTest, TypedTextsReachTheServiceExactly) {
    open();
    // Each text would break a frame put together without escaping. The last one looks like a frame
    // itself and must still arrive as plain text.
    const QStringList texts{QStringLiteral("a \"quoted\" word"), QStringLiteral(R"(back\slash)"),
                            QStringLiteral("two\nlines\tand a tab"), QStringLiteral("ünïcode ✓"),
                            QStringLiteral("{\"type\": \"ping\"}")};
    for (const auto& text : texts) connection.sendTextMessage(text);
    // The ping takes index 0, so text i is found at i + 1 and six frames are expected in all.
    ASSERT_TRUE(processEventsUntil([&] { return server.received.size() == 1 + texts.size(); }));
    for (qsizetype i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i].toStdString());
        const auto frame = common::parseJson(server.received[i + 1].toUtf8());
        ASSERT_TRUE(frame.is_object());
        EXPECT_EQ(QString::fromStdString(frame["text"].get<std::string>()), texts[i]);
    }
    connection.sendMessage(QStringLiteral("AAAA"));
    ASSERT_TRUE(processEventsUntil([&] { return server.received.size() == 2 + texts.size(); }));
    // Compares the whole object, so an additional key would fail as well.
    EXPECT_EQ(common::parseJson(server.received.last().toUtf8()), (common::Json{{"user_audio_chunk", "AAAA"}}));
}

TEST_F(WebsocketConnectTest, NothingIsSentBeforeAConversation) {
    connection.sendTextMessage(QStringLiteral("too early"));
    connection.sendMessage(QStringLiteral("AAAA"));
    flushEvents();
    // Neither call may open a connection on its own.
    EXPECT_EQ(server.connections, 0);
    EXPECT_FALSE(connection.isConnected());
}

TEST_F(WebsocketConnectTest, AnswersCarryTheirAudioAndTranscriptsArePassedOn) {
    open();
    // No audio precedes this answer, so it must come with an empty list; the two chunks after it
    // belong to the next answer.
    server.sendAnswer(QStringLiteral("Before any audio"));
    server.sendAudio(pcm(100, 'a'));
    server.sendAudio(pcm(200, 'b'));
    server.sendTranscript(QStringLiteral("What did I say?"));
    server.sendAnswer(QStringLiteral("With audio"));
    // Three frames to be ignored: no JSON at all, a number where text belongs, and a list in place
    // of an object.
    server.send(QStringLiteral("not json"));
    server.send(QStringLiteral(R"({"agent_response_event": {"agent_response": 42}})"));
    server.send(QStringLiteral(R"(["a list"])"));
    ASSERT_TRUE(processEventsUntil([&] { return answers.size() == 2; }));
    // The wait can end at the second answer, with the bad frames still on their way; this gives
    // them a chance to be handled.
    flushEvents();
    EXPECT_EQ(answers[0].first, "Before any audio");
    EXPECT_TRUE(answers[0].second.isEmpty());
    EXPECT_EQ(answers[1].first, "With audio");
    EXPECT_EQ(answers[1].second, (QList<QByteArray>{pcm(100, 'a'), pcm(200, 'b')}));
    EXPECT_EQ(transcripts, QStringList{"What did I say?"});
    // Two chunks arrived, but the start is told once per answer.
    EXPECT_EQ(audioStarts, 1);
    // Passing the answer on empties the collected audio, so the next answer starts afresh.
    EXPECT_TRUE(connection.responseAudio().isEmpty());
    EXPECT_FALSE(connection.isResponseAudioStarted());
}

TEST_F(WebsocketConnectTest, TheQueueKeepsTheNewestThirty) {
    open();
    connection.setFeeding(false);  // the test feeds by hand
    // Frames 0 to 34 are filled with 'A' onwards. Five too many means that 0 to 4 go, which leaves
    // 'F' (5) first and 'c' (34) last.
    for (int i = 0; i < 35; ++i) server.sendAudio(pcm(10, char('A' + i)));
    ASSERT_TRUE(audioApplied(35));
    EXPECT_EQ(connection.playQueue().size(), 30);
    EXPECT_EQ(connection.playQueue().first(), pcm(10, char('A' + 5))) << "the oldest went";
    EXPECT_EQ(connection.playQueue().last(), pcm(10, char('A' + 34)));
    EXPECT_TRUE(connection.isPlaying());
}

TEST_F(WebsocketConnectTest, ThePlayerIsFedAtMost80MsATick) {
    struct Case {
        const char* name;
        QList<int> queued;
        QList<int> fedPerTick;
    };
    // A tick joins whole chunks as long as the sum stays within 2560 bytes, and never splits one.
    // Of three times 1000, two make 2000 and a third would make 3000, so it waits. A first chunk
    // above the limit goes out alone and whole.
    const QList<Case> cases{
        {"one big chunk whole", {6000}, {6000}},
        {"three small", {1000, 1000, 1000}, {2000, 1000}},
        {"exactly 2560", {1280, 1280, 1}, {2560, 1}},
        {"big after small", {100, 3000}, {100, 3000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        connection.setFeeding(false);
        // The log lives as long as the fixture, so feeds of the previous case have to go.
        players->clearFeeds();
        for (int size : c.queued) server.sendAudio(pcm(size, 'x'));
        ASSERT_TRUE(audioApplied(c.queued.size()));
        for (int i = 0; i < c.fedPerTick.size(); ++i) connection.drainAudioQueue();
        QList<int> fed;
        for (const auto& feed : players->fed()) fed << int(feed.size());
        EXPECT_EQ(fed, c.fedPerTick);
        // The last feed has emptied the queue, but the end is told only by the next tick, the one
        // that finds nothing left.
        EXPECT_EQ(playbackDone, 0);
        connection.drainAudioQueue();  // the queue ran dry
        EXPECT_EQ(playbackDone, 1);
        EXPECT_FALSE(connection.isPlaying());
        // Reset before the stop: playback has already ended, so if stop() told it again, the next
        // case's check for 0 would fail.
        playbackDone = 0;
        await(connection.stop());
        // open() counts the received frames, and this case's ping would end the next wait too
        // early.
        server.received.clear();
    }
    EXPECT_EQ(drainCount({}), 0);
}

// The timer feeds from a thread of its own, so that the page's painting
// never holds a feed back; the end of playback is told on ours.
TEST_F(WebsocketConnectTest, ThePlayerIsFedOffTheUiThread) {
    open();
    EXPECT_TRUE(connection.isFeeding());
    // Each chunk fills a tick by itself, so none are joined and three feeds are expected.
    for (int i = 0; i < 3; ++i) server.sendAudio(pcm(2560, 'x'));
    ASSERT_TRUE(processEventsUntil([&] { return playbackDone == 1; }));
    const QList<QThread*> threads = players->fedOn();
    ASSERT_EQ(threads.size(), 3);
    for (QThread* thread : threads) {
        EXPECT_NE(thread, QThread::currentThread());
        // One thread does all the feeding, not a new one for each tick.
        EXPECT_EQ(thread, threads.first());
    }
    EXPECT_FALSE(connection.isPlaying());
    EXPECT_TRUE(connection.playQueue().isEmpty());
}

TEST_F(WebsocketConnectTest, StopEndsPlaybackOnceAndReleasesEverything) {
    open();
    connection.setFeeding(false);
    // Leaves a chunk unplayed, so that stop() interrupts a playback and has an end to report.
    server.sendAudio(pcm(500, 'a'));
    ASSERT_TRUE(audioApplied(1));
    await(connection.stop());
    EXPECT_EQ(playbackDone, 1);
    await(connection.stop());
    EXPECT_EQ(playbackDone, 1) << "a second stop says nothing again";
    EXPECT_FALSE(connection.isConnected());
    EXPECT_FALSE(connection.isPlayerReady());
    EXPECT_FALSE(connection.isFeeding());
    // Still 1 after two stops: the second must not touch the player again.
    EXPECT_EQ(players->stops, 1);
    EXPECT_EQ(players->closes, 1);
    // The server learns of the close through its own event loop, hence the wait.
    EXPECT_TRUE(processEventsUntil([&] { return server.closes == 1; }));
    // Frames of the old conversation are dropped.
    EXPECT_TRUE(connection.playQueue().isEmpty());
}

TEST_F(WebsocketConnectTest, ALostConnectionIsReported) {
    open();
    server.closeClient();
    EXPECT_TRUE(processEventsUntil([&] { return lost == 1; }));
    // A stop of our own is no loss.
    await(connection.stop());
    open();
    await(connection.stop());
    // Gives a late disconnect signal the chance to be counted, which would make `lost` 2.
    flushEvents();
    EXPECT_EQ(lost, 1);
}

TEST_F(WebsocketConnectTest, AnAddressThatDoesNotAnswerFailsTheConnect) {
    // The settings took the address when the fixture was built, so the connect still aims at the
    // port that is now closed.
    server.stopListening();
    EXPECT_THROW(await(connection.connect()), std::exception);
    // A failed connect leaves the connection active, so callers have to call stop() after the
    // exception too.
    EXPECT_TRUE(connection.isConnected()) << "active until stopped";
    await(connection.stop());
    EXPECT_FALSE(connection.isConnected());
}

TEST(VoiceAgentRecording, BuffersAreCutInto4096BytePieces) {
    struct Case {
        int size;
        QList<int> pieces;
    };
    // 10000 is 4096 + 4096 + 1808. An exact multiple leaves no empty piece at the end, and an
    // empty buffer gives no piece at all.
    const QList<Case> cases{{10000, {4096, 4096, 1808}}, {4096, {4096}}, {1, {1}}, {0, {}}};
    for (const auto& c : cases) {
        QList<int> sizes;
        for (const auto& piece : splitRecording(QByteArray(c.size, 'p'))) sizes << int(piece.size());
        EXPECT_EQ(sizes, c.pieces) << c.size;
    }
}

TEST_F(WebsocketConnectTest, TheMicrophoneIsSentAsBase64Chunks) {
    QStringList chunks;
    await(startRealtimeRecording([&](QString chunk) { chunks << chunk; }));
    ASSERT_TRUE(microphone->recording);
    QByteArray buffer(10000, 0);
    // The pattern's length of 251 does not divide 4096, so the pieces start differently (0, 80,
    // 160) and a swapped or repeated piece would show.
    for (int i = 0; i < buffer.size(); ++i) buffer[i] = char(i % 251);
    microphone->capture(buffer);
    ASSERT_EQ(chunks.size(), 3);
    // Each chunk is decoded by itself: 4096 is not a multiple of 3, so the encoded strings cannot
    // simply be joined first.
    EXPECT_EQ(QByteArray::fromBase64(chunks[0].toLatin1()) + QByteArray::fromBase64(chunks[1].toLatin1()) +
                  QByteArray::fromBase64(chunks[2].toLatin1()),
              buffer);
    await(stopRealtimeRecording());
    EXPECT_FALSE(microphone->recording);
    microphoneGranted = false;
    // A refused permission comes out as an exception, and the recorder must not have been started.
    EXPECT_THROW(await(startRealtimeRecording([](QString) {})), std::runtime_error);
    EXPECT_FALSE(microphone->recording);
}

// The audio, the settings and the capture belong to the service locator's
// wiring: a reset locator answers with the desktop's permission and the
// configured settings, and its stop leaves the last wiring's capture alone.
TEST(VoiceAgentWiring, AResetLocatorStartsFromTheDesktopAndTheConfiguredSettings) {
    // Made by hand in a plain TEST, because the test resets the locator while the fixture is still
    // alive.
    VoiceAgentFixture first;
    first.microphoneGranted = false;
    EXPECT_FALSE(await(PcmAudio::requestMicrophone()));
    EXPECT_EQ(VoiceAgentSettings::current().agentId, QStringLiteral("agent0123456789abcdef"));
    first.microphoneGranted = true;
    await(startRealtimeRecording([](QString) {}));
    ASSERT_TRUE(first.microphone->recording);

    common::ServiceLocator::instance().reset();
    EXPECT_TRUE(await(PcmAudio::requestMicrophone()));
    // The two requests are the direct one and the one made by starting the recording. As the fake
    // would also say yes by now, only this count shows that it was not asked again.
    EXPECT_EQ(first.permissionAsks, 2);
    // Compared with what is configured and not with fixed values, since that depends on the
    // machine.
    const VoiceAgentSettings configured = VoiceAgentSettings::fromSettings();
    EXPECT_EQ(VoiceAgentSettings::current().address, configured.address);
    EXPECT_EQ(VoiceAgentSettings::current().agentId, configured.agentId);
    EXPECT_EQ(VoiceAgentSettings::current().signature, configured.signature);
    await(stopRealtimeRecording());
    // The recording began under the old wiring, so the stop under the new one must not reach its
    // recorder.
    EXPECT_EQ(first.microphone->stops, 0);
}
