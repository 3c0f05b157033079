/*
 * Runs the agent room page on a real navigator over a fake room, and checks what the user sees and
 * what the room is told. The fixture puts a home page under it, so a depth of 2 means the page is
 * open and a depth of 1 that it closed itself. Tests change the fake room's participants, texts or
 * connection, and the controller carries that to the status pill, the transcript and the error
 * banner. Clicks take the opposite way, from a button to the room's record of sent texts,
 * microphone state and disconnects. The last test checks the rules for the agent's status and
 * choice without a page.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

#include "ai_agent/room_views.h"
#include "ai_agent_fixture.h"
#include "call_views_support.h"
#include "common/service_locator.h"
#include "live_kit/ai_agent/room_page.h"
#include "live_kit/calls/widgets/room_round_button.h"
#include "shared/framework/app_router.h"
#include "shared/framework/navigator.h"
#include "shared/framework/snack_bar.h"
#include "shared/framework/translations.h"
#include "shared/widgets/controls/buttons/bouncing_widget.h"
#include "testing/animations.h"
#include "testing/log_capture.h"

using namespace live_kit;
using namespace live_kit::testing;
using testing_support::flushEvents;
using testing_support::processEventsUntil;

namespace {

// A navigator in a phone-sized window with a home page under the room page.
struct RoomPageTest : ::testing::Test, AgentRoomFixture {
    RoomPageTest() {
        // The expected texts come from tr() in the tests, and a fixed locale keeps them and the
        // screenshots the same on every machine.
        shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en"));
        navigator.resize(420, 780);
        navigator.show();
        shared::AppRouter::setNavigator(&navigator);
        // The page under test needs something to return to when it closes.
        navigator.push(shared::AppRouter::pageRoute(new QLabel(QStringLiteral("home")), {"/", {}}));
        flushEvents();
    }
    ~RoomPageTest() override {
        // The snack bar and any page still open go first, then the deferred deletes, so that
        // nothing of this test shows up in the next one.
        if (auto* bar = shared::TopSnackBar::current()) bar->removeNow();
        while (navigator.depth() > 1) navigator.pop();
        settle();
        // The router has to let go of the navigator before the member is destroyed, or it would
        // keep a pointer to a dead object.
        shared::AppRouter::setNavigator(nullptr);
        shared::Controllers::reset();
        flushEvents();
    }
    static void settle() {
        // Deleting a widget can post further events and deletes, so one round may not be enough.
        // Deferred deletes are sent by name because flushing outside an event loop can leave them
        // waiting.
        for (int i = 0; i < 3; ++i) {
            flushEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    // Pushes the page; waits until its start is over.
    RoomPage* open() {
        auto* page = new RoomPage({QStringLiteral("agent-7"), QStringLiteral("Ivra")});
        shared::AppRouter::pushSlideRightAny(page, {.pageName = QStringLiteral("RoomPage")});
        pages = page;
        // A start counts as over once a room has been made and the starting flag is down again,
        // whether it succeeded or failed.
        EXPECT_TRUE(processEventsUntil([&] { return !page->controller()->isStarting.value() && roomsMade > 0; }));
        flushEvents();
        return page;
    }
    bool pageOpen() const { return !pages.isNull() && navigator.depth() == 2; }
    template <class T>
    T* find(const char* name) const {
        // Null once the page is deleted, so a lookup after closing gives a failed check and not a
        // stale pointer.
        return pages ? pages->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    }
    // The page may hold several status widgets, of which the current view shows one. isVisibleTo
    // asks about visibility within the page, whatever the state of the window above it. The page
    // must be open.
    RoomAgentStatus* pill() const {
        for (auto* status : pages->findChildren<RoomAgentStatus*>())
            if (status->isVisibleTo(pages)) return status;
        return nullptr;
    }
    static QString snackBar() {
        // An empty string stands for no snack bar, which the tests compare against when nothing
        // should be reported.
        auto* bar = shared::TopSnackBar::current();
        return bar ? bar->card()->message() : QString();
    }
    void click(QWidget* widget) {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
        flushEvents();
    }
    // Taps until `done` holds: taps within a button's debounce window count
    // once, and each restarts the window.
    bool tapUntil(QWidget* widget, const std::function<bool()>& done) {
        // Each round waits 100 ms longer than the debounce window, so a tap that was swallowed is
        // followed by one that counts. Five fruitless rounds give false.
        for (int i = 0; i < 5; ++i) {
            click(widget);
            if (processEventsUntil(done, std::chrono::milliseconds(shared::BouncingWidget::kBurstMs + 100)))
                return true;
        }
        return false;
    }
    void save(const char* name) {
        testing_support::settleAnimations();  // the fades end
        navigator.grab().save(screenshotPath(QString::fromLatin1(name)));
    }

    shared::Navigator navigator;
    // The navigator's pages delete themselves, so this only watches: it turns null when the page
    // is gone.
    QPointer<RoomPage> pages;
};

}  // namespace

TEST_F(RoomPageTest, ThePillFollowsTheAgent) {
    auto* page = open();
    ASSERT_TRUE(page->controller()->isConnected.value());
    ASSERT_NE(pill(), nullptr);
    // The room is connected but has no agent yet, which the pill shows as waiting and not as an
    // error.
    EXPECT_EQ(pill()->status(), RoomAgentStatusKind::waiting);
    EXPECT_EQ(pill()->text(), shared::tr(QStringLiteral("room_waiting_for_agent")));
    save("agent_room_waiting.png");

    struct Step {
        const char* state;
        bool speaking;
        RoomAgentStatusKind status;
        QRgb dot;
    };
    const QList<Step> steps{
        {"listening", false, RoomAgentStatusKind::listening, 0xFF8ACF56},
        {"thinking", false, RoomAgentStatusKind::thinking, 0xFF0F766E},
        {"speaking", true, RoomAgentStatusKind::speaking, 0xFF0F766E},
    };
    // One participant is changed step by step and sent again, as a live agent would update its
    // attributes, instead of a new one joining for each state.
    auto agentNow = agent(QStringLiteral("listening"));
    agentNow.hasMicrophone = true;
    agentNow.microphoneMuted = false;
    room->addRemote(agentNow);
    for (const auto& step : steps) {
        SCOPED_TRACE(step.state);
        agentNow.attributes[QStringLiteral("lk.agent.state")] = QString::fromLatin1(step.state);
        agentNow.speaking = step.speaking;
        agentNow.audioLevel = step.speaking ? 0.6 : 0.05;
        room->updateRemote(agentNow);
        EXPECT_EQ(pill()->status(), step.status);
        // Thinking and speaking share a colour, so the dot alone cannot tell them apart; the
        // status and the text are checked as well.
        EXPECT_EQ(roomAgentStatusColor(pill()->status()).rgba(), step.dot);
        EXPECT_EQ(pill()->text(), shared::tr(roomAgentStatusKey(step.status)));
        if (step.status == RoomAgentStatusKind::listening) save("agent_room_listening.png");
    }
    auto* view = find<RoomAgentView>("agent");
    ASSERT_NE(view, nullptr);
    // The bars are animated towards the audio level, here 0.6 from the last step, so their height
    // is waited for instead of read at once.
    EXPECT_TRUE(processEventsUntil([&] { return view->barHeights()[2] > 40; })) << "the bars follow the voice";
    save("agent_room_speaking.png");
}

TEST_F(RoomPageTest, AFailedStartSaysWhyAndCloses) {
    struct Case {
        const char* name;
        std::optional<common::Json> body;  // none: the microphone is refused
        const char* key;
    };
    // Three codes have a text of their own. An unknown code, a body that is no object and a
    // refused microphone fall back to the general one.
    const QList<Case> cases{
        {"agent required", common::Json{{"code", "voice_agent_required"}}, "voice_call_agent_required"},
        {"quota", common::Json{{"code", "voice_quota_exceeded"}}, "voice_call_quota_exceeded"},
        {"unavailable", common::Json{{"code", "voice_unavailable"}}, "voice_call_unavailable"},
        {"other code", common::Json{{"code", "voice_banana"}}, "voice_call_failed"},
        {"no code", common::Json::array(), "voice_call_failed"},
        {"microphone refused", std::nullopt, "voice_call_failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case without a body is the one where the permission is denied.
        permissions->microphone = c.body.has_value();
        if (c.body)
            sessions->answer = common::Left<common::FailurePtr>{std::make_shared<common::ServerFailure>(c.body, 403)};
        open();
        // The page closes by itself after a failed start; nobody presses anything here.
        EXPECT_TRUE(processEventsUntil([&] { return !pageOpen(); }));
        EXPECT_EQ(snackBar(), shared::tr(QString::fromLatin1(c.key)));
        // Removed by hand so that the next case reads its own message and not this one.
        if (auto* bar = shared::TopSnackBar::current()) bar->removeNow();
        settle();
        EXPECT_TRUE(pages.isNull()) << "the page and its controller are gone";
        EXPECT_FALSE(shared::Controllers::isRegistered<AiAgentLiveKitController>());
    }
    // In none of the cases did the start get as far as connecting the room.
    EXPECT_TRUE(room->connects.isEmpty());
}

TEST_F(RoomPageTest, TheTranscriptShowsBothSidesAndSendsWhatIsTyped) {
    open();
    room->addRemote(agent(QStringLiteral("listening")));
    // The page opens on the visualizer; this button switches to the transcript.
    click(find<QWidget>("roomTranscriptToggle"));
    auto* transcript = find<RoomTranscript>("transcript");
    ASSERT_NE(transcript, nullptr);
    ASSERT_TRUE(transcript->isVisible());
    EXPECT_TRUE(transcript->emptyView()->isVisible());
    EXPECT_EQ(transcript->findChild<QLabel*>(QStringLiteral("roomTranscriptEmptyText"))->text(),
              shared::tr(QStringLiteral("room_transcript_empty")));
    // The pill is looked up again in the transcript view, so the agent's state stays visible
    // there.
    EXPECT_EQ(pill()->status(), RoomAgentStatusKind::listening);

    // The send button does nothing until something is typed.
    click(transcript->sendButton());
    EXPECT_TRUE(room->sentTexts.isEmpty());
    QTest::keyClicks(transcript->input(), QStringLiteral("When is my next meeting?"));
    // The flag follows the typing through the controller; it is what the send button goes by.
    EXPECT_TRUE(pages->controller()->hasText.value());
    click(transcript->sendButton());
    // Sending is asynchronous: the text reaches the room some time after the click.
    ASSERT_TRUE(processEventsUntil([&] { return room->sentTexts.size() == 1; }));
    EXPECT_EQ(room->sentTexts[0].text, "When is my next meeting?");
    EXPECT_EQ(room->sentTexts[0].topic, "lk.chat");
    EXPECT_TRUE(transcript->input()->toPlainText().isEmpty());

    // A transcription can begin with nothing but spaces. It comes first so that the count below
    // shows whether it was skipped.
    room->receiveText(
        AgentRoomFixture::transcript(QStringLiteral("   "), QStringLiteral("agent-PA_agent"), QStringLiteral("a0")));
    room->receiveText(
        AgentRoomFixture::transcript(QStringLiteral("Your next meeting is at three with the design team."),
                                     QStringLiteral("agent-PA_agent"), QStringLiteral("a1")));
    room->receiveText(
        AgentRoomFixture::transcript(QStringLiteral("Thanks!"), QStringLiteral("me"), QStringLiteral("u1")));
    // The three are the typed question, the agent's answer and "Thanks!", which counts as the
    // user's because it came from the identity "me".
    const auto shown = transcript->list()->shown();
    ASSERT_EQ(shown.size(), 3) << "a text of spaces shows no bubble";
    EXPECT_TRUE(shown[0].isUser());
    EXPECT_FALSE(shown[1].isUser());
    EXPECT_TRUE(shown[2].isUser());
    EXPECT_FALSE(transcript->emptyView()->isVisible());
    const int width = transcript->list()->viewport()->width();
    // A bubble takes at most three quarters of the width, so one set to the right leaves more than
    // a quarter free at its left: in a list 400 wide, it is at most 300 wide and starts beyond
    // 100.
    EXPECT_GT(transcript->list()->bubbleRect(0).left(), width / 4) << "ours at the right";
    EXPECT_EQ(transcript->list()->bubbleRect(1).left(), 16) << "the agent's at the left";
    EXPECT_LE(transcript->list()->bubbleRect(1).width(), int(width * 0.75));
    save("agent_room_transcript.png");

    // The same button was pressed earlier in this test, so a single tap might fall within its
    // debounce window.
    EXPECT_TRUE(tapUntil(find<QWidget>("roomTranscriptToggle"),
                         [&] { return pages->controller()->screenState.value() == AgentScreenState::visualizer; }));
    EXPECT_FALSE(transcript->isVisible());
}

// The same banner serves two kinds of error, and its close button acts by kind: a message that
// failed to send is merely dismissed, while a failed agent ends the conversation and the page.
TEST_F(RoomPageTest, ClosingASessionErrorKeepsTheRoomAndClosingAnAgentFailureEndsIt) {
    open();
    room->addRemote(agent(QStringLiteral("listening")));
    room->sendError = RoomError(RoomError::Kind::NotConnected, QStringLiteral("channel closed"));
    // The failed send still completes its task, so it can be awaited; the error turns up in the
    // banner.
    testing_support::await(pages->controller()->session().sendText(QStringLiteral("lost")));
    auto* banner = find<SessionErrorBanner>("sessionErrorBanner");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->message(), "Message sender failed: channel closed");
    EXPECT_TRUE(banner->isVisible());
    save("agent_room_error_banner.png");
    click(banner->closeButton());
    EXPECT_TRUE(processEventsUntil([&] { return !banner->isVisible(); }));
    EXPECT_TRUE(pageOpen());

    // Nobody hung up, so an agent that vanishes is a failure. The banner is the same widget as
    // before, hidden since the first close.
    room->removeRemote(QStringLiteral("agent-PA_agent"));
    EXPECT_EQ(banner->message(), "Agent left the room unexpectedly");
    // This close button was clicked moments ago, so the tap is repeated until the page goes.
    EXPECT_TRUE(tapUntil(banner->closeButton(), [&] { return !pageOpen(); }));
    // Closing the banner has to leave the room once, not a second time when the page is torn down.
    EXPECT_EQ(room->disconnects, 1);
    EXPECT_EQ(snackBar(), QString()) << "an ended conversation is no failure";
}

TEST_F(RoomPageTest, AnAgentThatNeverComesIsReportedInTheBanner) {
    open();
    // No agent was added, so advancing the clock by 20 s is enough to let the session give up on
    // it, without any real waiting.
    clock->advance(std::chrono::seconds(20));
    auto* banner = find<SessionErrorBanner>("sessionErrorBanner");
    EXPECT_EQ(banner->message(), "Agent did not connect");
    // The error changes the banner alone; the pill still says that no agent is there.
    EXPECT_EQ(pill()->status(), RoomAgentStatusKind::waiting);
}

TEST_F(RoomPageTest, TheControlsMuteAndHangUp) {
    open();
    auto* microphone = find<RoomRoundButton>("roomMicrophone");
    ASSERT_NE(microphone, nullptr);
    // Highlighted means muted: the button starts plain because the microphone is on, and lights up
    // after the click.
    EXPECT_FALSE(microphone->args().highlighted);
    click(microphone);
    EXPECT_TRUE(processEventsUntil([&] { return microphone->args().highlighted; }));
    EXPECT_FALSE(room->microphoneEnabled());
    click(find<QWidget>("roomHangUp"));
    EXPECT_TRUE(processEventsUntil([&] { return !pageOpen(); }));
    settle();
    // Counted after the page and its controller are gone, so a second disconnect from the teardown
    // would be seen.
    EXPECT_EQ(room->disconnects, 1);
    EXPECT_FALSE(shared::Controllers::isRegistered<AiAgentLiveKitController>());
}

// A room closed by the server ends the page quietly, unlike a start that failed, which gives a
// reason.
TEST_F(RoomPageTest, ARoomThatDropsClosesThePageWithoutASnackBar) {
    open();
    room->serverDisconnect(RoomDisconnectReason::ServerShutdown);
    EXPECT_TRUE(processEventsUntil([&] { return !pageOpen(); }));
    EXPECT_EQ(snackBar(), QString());
}

// When the session knows of no agent but someone in the room has a microphone, that talker stands
// in for it and the pill shows listening or speaking. Once the session has a state of its own,
// that state is taken, even if the talker is speaking.
TEST(RoomAgentStatusRule, AnyTalkerCountsAndTheOddCaseIsLoggedOnce) {
    RoomParticipant talker;
    talker.sid = QStringLiteral("PA_t");
    talker.identity = QStringLiteral("bot");
    talker.hasMicrophone = true;
    talker.attributes[QStringLiteral("lk.agent.state")] = QStringLiteral("weird");
    struct Case {
        const char* name;
        AgentStatus agent;
        std::optional<RoomParticipant> participant;
        bool speaking;
        RoomAgentStatusKind status;
    };
    // A connected agent that is thinking. Paired with a speaking talker below, it shows which of
    // the two sources wins.
    AgentStatus ready{AgentStatus::Lifecycle::Connected, QStringLiteral("thinking"), std::nullopt};
    const QList<Case> cases{
        {"nobody", {}, std::nullopt, false, RoomAgentStatusKind::waiting},
        {"a talker that is no agent", {}, talker, false, RoomAgentStatusKind::listening},
        {"the talker speaks", {}, talker, true, RoomAgentStatusKind::speaking},
        {"the session's state wins", ready, talker, true, RoomAgentStatusKind::thinking},
    };
    common::ServiceLocator::instance().reset();  // a wiring that has logged nothing
    testing_support::LogCapture log;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto participant = c.participant;
        if (participant) participant->speaking = c.speaking;
        EXPECT_EQ(roomAgentStatus(c.agent, participant), c.status);
    }
    // Other rooms, later: still only the one line for the program's run.
    roomAgentStatus({}, talker);
    // The odd case occurs three times, twice in the table and once after it, yet a single line may
    // be logged, since the status is worked out again on each change.
    const auto lines = log.lines().filter(QStringLiteral("Agent room: the agent talks but the session has it waiting"));
    ASSERT_EQ(lines.size(), 1);
    // The line carries the talker's kind and raw state attribute, so an unexpected value such as
    // "weird" can be read from the log.
    EXPECT_EQ(lines[0], "Agent room: the agent talks but the session has it waiting; kind 0, lk.agent.state weird");

    QList<RoomParticipant> people{talker};
    people[0].isLocal = true;
    EXPECT_FALSE(roomAgentOf(people).has_value()) << "we are not the agent";
    auto bot = AgentRoomFixture::agent(QStringLiteral("listening"));
    // The list is now our own entry, a plain talker and a real agent. The agent is picked although
    // the talker stands before it, so the order of joining does not matter here.
    people << talker << bot;
    EXPECT_EQ(roomAgentOf(people)->sid, bot.sid);
}
