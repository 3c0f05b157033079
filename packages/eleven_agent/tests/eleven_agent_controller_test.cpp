#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "eleven_agent/connection/websocket_connect.h"
#include "eleven_agent/controllers/eleven_agent_controller.h"
#include "eleven_agent/pages/conversation_page.h"
#include "eleven_agent/pages/eleven_agent_page.h"
#include "eleven_agent/widgets/eleven_agent_orb.h"
#include "shared/framework/app_router.h"
#include "shared/framework/navigator.h"
#include "shared/framework/snack_bar.h"
#include "shared/framework/translations.h"
#include "shared/widgets/chat/chat_row_store.h"
#include "shared/widgets/chat/chat_widget.h"
#include "shared/widgets/chat/composer_text_field.h"
#include "shared/widgets/chat/voice_text_input_builder.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "testing/animations.h"
#include "testing/log_capture.h"
#include "voice_agent_fixture.h"

using namespace eleven_agent;
using namespace eleven_agent::testing;
using testing_support::await;
using testing_support::flushEvents;
using testing_support::processEventsUntil;

namespace {

// An environment variable chooses the folder, with one under the temp directory as the default.
// Missing folders are created, as saving an image would not do it.
QString screenshotPath(const QString& name) {
    const QString folder = qEnvironmentVariable("QUORVEL_SCREENSHOTS", QDir::tempPath() + "/screenshots");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name;
}

// A replay's wait that the test ends by hand.
struct HeldWaits {
    QList<std::chrono::milliseconds> asked;
    QList<common::Completer<>> pending;
    // Ends the waits in the order they were asked for, and does nothing when none is pending. The
    // asked list keeps its entries, so durations can still be checked later.
    void releaseFirst() {
        if (!pending.isEmpty()) pending.takeFirst().complete();
    }
};

// The voice-agent page in a navigator, over a home page.
struct VoiceAgentPageTest : ::testing::Test, VoiceAgentFixture {
    // The order matters: the locale, the program's navigator and the wait hook are all in place
    // before the page creates its controller. The home page is depth 1 and the voice page depth 2.
    VoiceAgentPageTest() {
        shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en"));
        navigator.resize(420, 780);
        navigator.show();
        shared::AppRouter::setNavigator(&navigator);
        navigator.push(shared::AppRouter::pageRoute(new QLabel(QStringLiteral("home")), {"/", {}}));
        ElevenAgentController::installWait([this](std::chrono::milliseconds duration) -> QCoro::Task<> {
            waits.asked << duration;
            common::Completer<> done;
            // The list gets a copy of the completer; completing that copy ends the wait on this
            // one, so the two share one result.
            waits.pending << done;
            co_await done.future();
        });
        page = new ElevenAgentPage;
        navigator.push(shared::AppRouter::pageRoute(page, {"ElevenAgentPage", {}}));
        flushEvents();
        controller = page->controller();
    }
    ~VoiceAgentPageTest() override {
        // Replays still held are released first, so their coroutines can finish while the
        // controller exists.
        for (auto& wait : waits.pending) wait.complete();
        if (auto* bar = shared::TopSnackBar::current()) bar->removeNow();
        while (navigator.depth() > 1) navigator.pop();
        // Deferred deletes are sent explicitly because ordinary event processing may leave them
        // queued. Deleting one object can queue others, hence several rounds.
        for (int i = 0; i < 3; ++i) {
            flushEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        shared::AppRouter::setNavigator(nullptr);
        shared::Controllers::reset();
        flushEvents();
    }
    // A failed ASSERT here leaves only this helper, not the test that called it.
    void tapOrb() {
        auto* orb = page->findChild<QWidget*>(QStringLiteral("elevenAgentOrbPress"));
        ASSERT_NE(orb, nullptr);
        QTest::mouseClick(orb, Qt::LeftButton, Qt::NoModifier, orb->rect().center());
        flushEvents();
    }
    // Taps the orb until `done` holds: taps within the orb's debounce window
    // count once, and each restarts the window.
    bool tapOrbUntil(const std::function<bool()>& done) {
        // Each try waits 100 ms longer than the debounce window, so the next tap counts as a new
        // one. A shorter wait would keep restarting the window. After five tries the result is
        // false.
        for (int i = 0; i < 5; ++i) {
            tapOrb();
            if (processEventsUntil(done, std::chrono::milliseconds(shared::BouncingWidget::kBurstMs + 100)))
                return true;
        }
        return false;
    }
    // Holds once the server has a client, the connection has its channel and a first message has
    // arrived. Checking the channel alone could pass before the server has seen anything.
    bool listeningToServer() {
        return processEventsUntil(
            [&] { return server.client && controller->connection().hasChannel() && !server.received.isEmpty(); });
    }
    // Returns an empty string when no bar is showing, so a test can compare directly for "no
    // message".
    static QString snackBar() {
        auto* bar = shared::TopSnackBar::current();
        return bar ? bar->card()->message() : QString();
    }
    void save(const char* name) {
        testing_support::settleAnimations();  // the fades end
        navigator.grab().save(screenshotPath(QString::fromLatin1(name)));
    }

    // The pages live in the navigator; the page and controller pointers are weak and turn null
    // when their objects go.
    shared::Navigator navigator;
    QPointer<ElevenAgentPage> page;
    QPointer<ElevenAgentController> controller;
    HeldWaits waits;
};

// Makes audio of a given size in bytes. The replay tests count 32,000 bytes as one second, so
// 3,200 bytes last 100 ms. The fill letter only tells pieces apart.
QByteArray pcm(int size, char fill) { return QByteArray(size, fill); }

}  // namespace

TEST_F(VoiceAgentPageTest, TheOrbStartsAndStopsListening) {
    EXPECT_EQ(page->listeningLabel()->text(), shared::tr(QStringLiteral("ai_chat_tap_to_speak")));
    EXPECT_TRUE(page->suggestion()->isVisible());
    EXPECT_TRUE(page->optionEnabled());
    save("voice_agent_idle.png");

    tapOrb();
    ASSERT_TRUE(listeningToServer());
    EXPECT_TRUE(controller->isListening.value());
    EXPECT_TRUE(microphone->recording);
    EXPECT_EQ(page->listeningLabel()->text(), shared::tr(QStringLiteral("ai_chat_listening")));
    EXPECT_FALSE(page->suggestion()->isVisible());
    EXPECT_FALSE(page->optionEnabled());
    EXPECT_EQ(page->orb()->orbController().mode(), shared::IvraOrbMode::listening);
    // The microphone goes to the agent.
    microphone->capture(pcm(5000, 'm'));
    // The ping comes first, and the 5,000 captured bytes add two more messages, which makes three.
    ASSERT_TRUE(processEventsUntil([&] { return server.received.size() == 3; }));
    EXPECT_EQ(server.received[0], R"({"type": "ping"})");
    EXPECT_TRUE(server.received[1].startsWith(QStringLiteral("{\"user_audio_chunk\":")));
    save("voice_agent_listening.png");

    // The agent now speaks while listening is still on, the one combination that puts the orb in
    // speaking mode.
    server.sendAudio(pcm(2560, 's'));
    ASSERT_TRUE(processEventsUntil([&] { return controller->isAgentSpeaking.value(); }));
    EXPECT_EQ(page->orb()->orbController().mode(), shared::IvraOrbMode::speaking);
    EXPECT_TRUE(page->orb()->isPulsing());
    // Sets the level at a known point of the pulse, where the sine peaks: 0.55 + 0.3 = 0.85. No
    // events run before the check, so the animation cannot overwrite it.
    page->orb()->feedOrb(0.25);
    EXPECT_NEAR(page->orb()->orbController().level, 0.85, 1e-9);
    save("voice_agent_speaking.png");

    // Stopping while the agent speaks: the option button comes back.
    EXPECT_TRUE(tapOrbUntil([&] { return !controller->isListening.value(); }));
    // One stop has to clear both flags; the option button returns only when neither is set.
    EXPECT_FALSE(controller->isAgentSpeaking.value());
    EXPECT_TRUE(page->optionEnabled());
    EXPECT_FALSE(microphone->recording);
    EXPECT_TRUE(processEventsUntil([&] { return server.closes == 1; }));
    EXPECT_EQ(page->orb()->orbController().mode(), shared::IvraOrbMode::idle);
    EXPECT_FALSE(page->orb()->isPulsing());
}

TEST_F(VoiceAgentPageTest, AQuickSecondTapLeavesNothingRunning) {
    // The second tap comes while the start still waits for the microphone.
    holdPermission = true;
    tapOrb();
    // Listening is already true while permission is pending, which is what lets the second tap
    // count as a stop.
    ASSERT_TRUE(controller->isListening.value());
    EXPECT_TRUE(tapOrbUntil([&] { return !controller->isListening.value(); }));
    // Permission arrives after the stop, so the resumed start must notice that it is no longer
    // wanted.
    releasePermission();
    // There is no event to wait for when nothing should happen, so a fixed number of rounds gives
    // the resumed start time to go wrong.
    for (int i = 0; i < 20; ++i) flushEvents();
    EXPECT_FALSE(controller->isListening.value());
    EXPECT_FALSE(microphone->recording);
    EXPECT_FALSE(controller->connection().isConnected());
    EXPECT_FALSE(controller->connection().hasChannel());
    // Compares the counts instead of expecting a number: it holds if no connection was made, or if
    // each one made was closed.
    EXPECT_TRUE(processEventsUntil([&] { return server.connections == server.closes; }));
    // Stopping by hand is not a failure, so no message may appear.
    EXPECT_EQ(snackBar(), QString());
}

TEST_F(VoiceAgentPageTest, AFailedConversationEndsAndSaysSo) {
    struct Case {
        const char* name;
        std::function<void()> breakIt;
    };
    // The cases share one fixture and run in this order. The unreachable service comes last
    // because the server is not started again, while the microphone is granted anew after each
    // case.
    const QList<Case> cases{
        {"microphone refused", [this] { microphoneGranted = false; }},
        {"connection lost", [] {}},
        {"service unreachable", [this] { server.stopListening(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.breakIt();
        // This case has nothing to break beforehand: it needs a working conversation first and
        // then closes it from the server's side.
        if (QString::fromLatin1(c.name) == QLatin1String("connection lost")) {
            ASSERT_TRUE(tapOrbUntil([&] { return controller->connection().hasChannel() && server.client; }));
            ASSERT_TRUE(listeningToServer());
            controller->connection().onAgentAudioStart();
            server.closeClient();
            EXPECT_TRUE(processEventsUntil([&] { return !snackBar().isEmpty(); }));
        } else {
            EXPECT_TRUE(tapOrbUntil([&] { return !snackBar().isEmpty(); }));
        }
        EXPECT_EQ(snackBar(), shared::tr(QStringLiteral("eleven_agent_failed")));
        EXPECT_FALSE(controller->isListening.value());
        EXPECT_FALSE(controller->isAgentSpeaking.value());
        // The flags are checked at once, but the microphone and the connection may take a few more
        // events to shut down.
        EXPECT_TRUE(
            processEventsUntil([&] { return !microphone->recording && !controller->connection().isConnected(); }));
        // An old bar would satisfy the next case's wait for a message before anything had failed.
        shared::TopSnackBar::current()->removeNow();
        microphoneGranted = true;
    }
}

TEST_F(VoiceAgentPageTest, AnswersAreMessagesAndReplayForTheirLength) {
    tapOrb();
    ASSERT_TRUE(listeningToServer());
    server.sendTranscript(QStringLiteral("Plan my day"));
    // Both pieces arrive before the first answer and so belong to it. The second answer follows
    // with no audio in between and gets none.
    server.sendAudio(pcm(32000, 'a'));
    server.sendAudio(pcm(32000, 'b'));
    server.sendAnswer(QStringLiteral("First, the standup at nine."));
    server.sendAnswer(QStringLiteral("Anything else?"));
    auto& rows = controller->chatController();
    ASSERT_TRUE(processEventsUntil([&] { return rows.size() == 3; }));
    EXPECT_EQ(rows.rows()[0].authorId, "0");
    EXPECT_EQ(rows.rows()[1].authorId, "agent");
    const QString withAudio = rows.rows()[1].id;
    const QString withoutAudio = rows.rows()[2].id;
    // The two pieces are stored separately and joined only for the replay.
    EXPECT_EQ(controller->messageAudio().at(withAudio).size(), 2);
    EXPECT_FALSE(controller->messageAudio().contains(withoutAudio));

    // The live answer's audio has all gone to the player before the replay starts.
    ASSERT_TRUE(processEventsUntil([&] {
        qsizetype fed = 0;
        for (const QByteArray& feed : players->fed()) fed += feed.size();
        return fed >= 64000;
    }));
    // Counted only after the live audio is through; a late live piece would otherwise look like a
    // replay.
    const int feedsBefore = int(players->fed().size());
    // Not awaited here, because the replay stays suspended in the held wait until the test
    // releases it.
    auto first = controller->playMessageAudio(withAudio);
    flushEvents();
    // 64,000 bytes at 32,000 a second give 2,000 ms.
    ASSERT_EQ(waits.asked, QList<std::chrono::milliseconds>{std::chrono::milliseconds(2000)}) << "64,000 bytes";
    EXPECT_EQ(players->fed().last().size(), 64000);
    EXPECT_EQ(controller->playingMessageId(), withAudio);
    // The same message again stops it.
    await(controller->playMessageAudio(withAudio));
    EXPECT_FALSE(controller->playingMessageId().has_value());
    // No audio: nothing.
    await(controller->playMessageAudio(withoutAudio));
    await(controller->playMessageAudio(rows.rows()[0].id));
    // Of the four calls only the first fed the player: one stopped it and two had no audio, the
    // user's own message among them.
    EXPECT_EQ(players->fed().size(), feedsBefore + 1);
    // The stopped replay is still suspended in its wait, so it must be released or the await below
    // would not return.
    waits.releaseFirst();
    await(std::move(first));
}

TEST_F(VoiceAgentPageTest, ANewReplayIsNotCutShortByTheOldOnesEnd) {
    // Answers are handed straight to the connection's handler, so this test needs no server
    // traffic. Their sizes give 100 ms and 200 ms.
    controller->connection().onAgentResponse(QStringLiteral("one"), {pcm(3200, 'a')});
    controller->connection().onAgentResponse(QStringLiteral("two"), {pcm(6400, 'b')});
    const auto& rows = controller->chatController().rows();
    ASSERT_EQ(rows.size(), 2);
    auto first = controller->playMessageAudio(rows[0].id);
    auto second = controller->playMessageAudio(rows[1].id);
    flushEvents();
    EXPECT_EQ(waits.asked,
              (QList<std::chrono::milliseconds>{std::chrono::milliseconds(100), std::chrono::milliseconds(200)}));
    // Taken after both replays have begun, so any stop made while switching between them is
    // already counted.
    const int stops = players->stops;
    // Ends the wait of the replaced replay. It must see that another message is playing and leave
    // both the id and the player alone.
    waits.releaseFirst();
    await(std::move(first));
    EXPECT_EQ(controller->playingMessageId(), rows[1].id) << "the second plays on";
    EXPECT_EQ(players->stops, stops);
    waits.releaseFirst();
    await(std::move(second));
    EXPECT_FALSE(controller->playingMessageId().has_value());
    // Only the end of the current replay stops the player, and just once.
    EXPECT_EQ(players->stops, stops + 1);
}

TEST_F(VoiceAgentPageTest, TheWrittenConversationSendsAndShowsLateAnswers) {
    auto* option = page->optionButton();
    QTest::mouseClick(option, Qt::LeftButton, Qt::NoModifier, option->rect().center());
    // Home, voice page and conversation make three.
    ASSERT_TRUE(processEventsUntil([&] { return navigator.depth() == 3; }));
    auto* conversation = navigator.findChild<ConversationPage*>();
    ASSERT_NE(conversation, nullptr);

    // A text with no conversation opens one: ping, then the text.
    conversation->composer()->field()->setFocus();
    QTest::keyClicks(conversation->composer()->field(), QStringLiteral("What is on my calendar?"));
    conversation->composer()->submit();
    ASSERT_TRUE(processEventsUntil([&] { return server.received.size() == 2; }));
    EXPECT_EQ(server.received[0], R"({"type": "ping"})");
    EXPECT_EQ(common::parseJson(server.received[1].toUtf8())["text"], "What is on my calendar?");
    auto& rows = controller->chatController();
    ASSERT_EQ(rows.size(), 1) << "the user's message is there at once";
    // Writing opens a connection but does not turn listening on.
    EXPECT_FALSE(controller->isListening.value());

    server.sendAudio(pcm(3200, 'a'));
    server.sendAnswer(QStringLiteral("Two meetings and a dentist."));
    ASSERT_TRUE(processEventsUntil([&] { return rows.size() == 2; }));
    // The row store having two rows is not enough; the open chat widget must show the new one as
    // well.
    EXPECT_TRUE(processEventsUntil([&] { return conversation->chat()->visibleRowIds().size() == 2; }))
        << "the late answer shows without reopening";
    testing_support::settleAnimations();  // the fades end
    conversation->grab().save(screenshotPath(QStringLiteral("voice_agent_conversation.png")));

    // Resending asks again without a new user message and without the old answer.
    controller->resendTextOnlyMessage(QStringLiteral("What is on my calendar?"));
    // The old answer goes at once, before a new one arrives: two rows become one, and the user's
    // message stays.
    EXPECT_EQ(rows.size(), 1);
    ASSERT_TRUE(processEventsUntil([&] { return server.received.size() == 3; }));
    // An empty text leaves the rows as they are.
    controller->resendTextOnlyMessage(QString());
    EXPECT_EQ(rows.size(), 1);
}

// Nothing tells the controller to stop here. The pop destroys the page, whose destructor removes
// the controller, and that must release the microphone and close the connection exactly once.
TEST_F(VoiceAgentPageTest, LeavingThePageEndsTheConversation) {
    tapOrb();
    ASSERT_TRUE(listeningToServer());
    navigator.pop();
    EXPECT_TRUE(processEventsUntil([&] { return !microphone->recording && server.closes == 1; }));
}
