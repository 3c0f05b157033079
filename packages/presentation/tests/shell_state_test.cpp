// The workspace's shared state against recording services: the tabs and
// the bar each set of applications gives, the first-tab rule and the forced
// moves, the exact start and stop order of the chat-side services, and the
// unread summary reloaded once after a burst of unread frames.
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "common/stream.h"
#include "presentation/shell/main_included_state.h"
#include "testing/await.h"

namespace presentation_tests {
namespace {

using common::ApplicationType;
using presentation::ChatServiceHooks;
using presentation::MainIncludedState;
using presentation::MainTab;
using super_domain::ApplicationEntity;

// Ids count up from 1 in list order, and name and token are the same for each entry, so two lists
// differ only by their types and positions. No types gives an empty list.
QList<ApplicationEntity> apps(std::initializer_list<ApplicationType> types) {
    QList<ApplicationEntity> out;
    qint64 id = 1;
    for (ApplicationType t : types) out << ApplicationEntity{id++, QStringLiteral("app"), QStringLiteral("token"), t};
    return out;
}

// Services that write what is asked of them into one journal.
struct Recorder {
    // One list for all services, so a test can check the order between different services and not
    // just the calls of each one.
    QStringList journal;
    common::StreamController<common::Json> frames;
    // The answer of conversationListRegistered. The keep and drop hooks flip it, and the burst
    // test sets it by hand.
    bool listRegistered = false;
    std::optional<QString> sso = QStringLiteral("sso-7");
    // Empty until storeFrontendVersion has run, which is what the services test waits on.
    QString storedVersion;
    std::optional<conversation_domain::UnreadSummaryEntity> stored;
    int summaryLoads = 0;

    // The lambdas capture this, so the recorder must outlive the state that holds them. Each test
    // therefore declares the recorder first; the state still writes stop entries while it is being
    // destroyed.
    ChatServiceHooks hooks() {
        ChatServiceHooks h;
        h.readVersion = []() -> QCoro::Task<QString> { co_return QStringLiteral("2.4.1"); };
        h.storeFrontendVersion = [this](const QString& v) { storedVersion = v; };
        // A QCoro task runs at once up to its first suspension, and this body has none, so the
        // count and the journal entry are made during the call itself.
        h.loadUnreadSummary = [this]() -> QCoro::Task<std::optional<conversation_domain::UnreadSummaryEntity>> {
            ++summaryLoads;
            journal << QStringLiteral("summary");
            conversation_domain::UnreadSummaryEntity s;
            // The total is the number of the load, so a stored summary tells which load it came
            // from: the first gives 1, the fourth gives 4.
            s.total.totalUnread = summaryLoads;
            co_return s;
        };
        // The generic parameter also accepts an empty optional, which clears the stored value.
        h.storeUnreadSummary = [this](auto s) { stored = s; };
        h.realtimeFrames = [this] {
            journal << QStringLiteral("listen");
            return frames.stream();
        };
        h.isUnreadFrame = [](const common::Json& f) {
            // A frame without an event key reads as an empty string and so is not an unread frame.
            const std::string event = f.value("event", "");
            return event == "unread.changed" || event == "read.moved" || event == "read.all";
        };
        h.startMessageAlert = [this] { journal << QStringLiteral("alert.start"); };
        h.stopMessageAlert = [this] { journal << QStringLiteral("alert.stop"); };
        h.startLiveCalls = [this] { journal << QStringLiteral("calls.start"); };
        h.stopLiveCalls = [this] { journal << QStringLiteral("calls.stop"); };
        // The id becomes part of the entry, as in "incoming.start sso-7", so comparing journals
        // also checks which id was passed.
        h.startIncomingCalls = [this](const QString& id) { journal << QStringLiteral("incoming.start ") + id; };
        h.stopIncomingCalls = [this] { journal << QStringLiteral("incoming.stop"); };
        h.startKnocks = [this](const QString& id) { journal << QStringLiteral("knocks.start ") + id; };
        h.stopKnocks = [this] { journal << QStringLiteral("knocks.stop"); };
        h.startHeartbeat = [this] { journal << QStringLiteral("heartbeat.start"); };
        h.stopHeartbeat = [this] { journal << QStringLiteral("heartbeat.stop"); };
        // Read anew at each call, so a test can take the id away between two starts.
        h.ssoId = [this] { return sso; };
        h.conversationListRegistered = [this] { return listRegistered; };
        h.keepConversationList = [this] {
            listRegistered = true;
            journal << QStringLiteral("list.keep");
        };
        h.dropConversationList = [this] {
            listRegistered = false;
            journal << QStringLiteral("list.drop");
        };
        h.requestAgentsTab = [this] { journal << QStringLiteral("agents.tab"); };
        h.openAgentsPage = [this] { journal << QStringLiteral("agents.page"); };
        h.connectAgentDirectory = [this] { journal << QStringLiteral("agents.connect"); };
        h.requestNotificationPermission = [this]() -> QCoro::Task<> {
            journal << QStringLiteral("permission");
            // The co_return after the throw makes this lambda a coroutine. The exception is then
            // kept in the task and reaches whoever awaits it, instead of leaving the call
            // directly.
            throw std::runtime_error("denied");
            co_return;
        };
        return h;
    }
    // The journal's entries of the services only.
    QStringList services() const {
        // Service entries are known by their dot: "summary", "listen" and "permission" have none
        // and drop out. "list.keep" and "agents.tab" have one but are left out by prefix, while
        // "knocks.start sso-7" stays.
        QStringList out;
        for (const QString& e : journal)
            if (e.contains(u'.') && !e.startsWith(QLatin1String("list")) && !e.startsWith(QLatin1String("agents")))
                out << e;
        return out;
    }
};

// The burst test's limits of 450 and 900 ms are built around this delay, so they must change
// together with it.
MainIncludedState::Timings fast() { return {.summaryDelay = std::chrono::milliseconds(500)}; }

TEST(ShellState, TheApplicationsChooseTheTabsTheBarOrderAndTheFirstTab) {
    struct Case {
        const char* name;
        std::initializer_list<ApplicationType> types;
        QList<int> bar;
        int first;
    };
    // The bar column holds tab numbers in the order shown: 0 conversations, 1 tasks, 2 office, 3
    // calendar, 4 home. The last column is the tab number opened first, which is 0 with the chat
    // application and 4 without it.
    const QList<Case> cases = {
        {"office and home only", {}, {2, 4}, 4},
        {"chat and tasks", {ApplicationType::chat, ApplicationType::tms}, {0, 2, 1, 3, 4}, 0},
        {"chat without tasks", {ApplicationType::chat, ApplicationType::squad}, {0, 2, 3, 4}, 0},
        {"tasks without chat", {ApplicationType::tms, ApplicationType::crm}, {2, 1, 4}, 4},
    };
    for (const Case& c : cases) {
        Recorder r;
        MainIncludedState state(r.hooks(), fast());
        state.start(apps(c.types));
        EXPECT_EQ(state.shownTabs(), c.bar) << c.name;
        EXPECT_EQ(state.index(), c.first) << c.name;
        EXPECT_EQ(state.currentTab.value(), c.first) << c.name;
        EXPECT_EQ(state.homeActive.value(), c.first == 4) << c.name;
        // The position counts places in the bar and is not the tab number: home is tab 4 but
        // stands at position 1 in {2, 4} and at position 2 in {2, 1, 4}.
        EXPECT_EQ(state.barPosition(), c.bar.indexOf(c.first)) << c.name;
    }
}

// The steps build on each other: each change of the applications starts from the tab and the tap
// that the step before left behind.
TEST(ShellState, TheFirstTabRuleHoldsUntilTheBarIsTappedAndLostTabsForceAMove) {
    Recorder r;
    MainIncludedState state(r.hooks(), fast());
    state.start(apps({ApplicationType::tms}));
    EXPECT_EQ(state.index(), int(MainTab::home));

    // Before a tap the page follows the first tab; the home page's links are no tap.
    state.onAppsChanged(apps({ApplicationType::tms, ApplicationType::chat}));
    EXPECT_EQ(state.index(), int(MainTab::conversations));
    state.openMeetings();
    EXPECT_EQ(state.index(), int(MainTab::calendar));
    // The added application takes no tab away and the calendar is still shown, so the move can
    // come only from the first-tab rule.
    state.onAppsChanged(apps({ApplicationType::tms, ApplicationType::chat, ApplicationType::crm}));
    EXPECT_EQ(state.index(), int(MainTab::conversations)) << "a link is no tap: back to the first tab";

    // A tap on the tasks tab (bar position 2) sticks through a change of the applications.
    state.tapBar(2);
    EXPECT_TRUE(state.tabPicked());
    EXPECT_EQ(state.index(), int(MainTab::tasks));
    state.onAppsChanged(apps({ApplicationType::tms, ApplicationType::chat}));
    EXPECT_EQ(state.index(), int(MainTab::tasks));
    // Losing the task application moves off its tab to the first tab.
    state.onAppsChanged(apps({ApplicationType::chat}));
    EXPECT_EQ(state.index(), int(MainTab::conversations));

    // Losing the chat application on the calendar tab moves to home; on the office it stays.
    state.tapBar(2);  // conversations, office, calendar, home: the calendar
    EXPECT_EQ(state.index(), int(MainTab::calendar));
    state.onAppsChanged({});
    EXPECT_EQ(state.index(), int(MainTab::home));
    state.onAppsChanged(apps({ApplicationType::chat}));
    state.tapBar(1);
    EXPECT_EQ(state.index(), int(MainTab::office));
    state.onAppsChanged({});
    EXPECT_EQ(state.index(), int(MainTab::office));

    // The meetings link needs the chat application; the agents link opens the
    // agents page without the agent application, else the conversations' agents tab.
    state.openMeetings();
    EXPECT_EQ(state.index(), int(MainTab::office));
    // Cleared so that the next comparison sees the entries of openAgents alone.
    r.journal.clear();
    state.openAgents();
    EXPECT_EQ(r.journal, QStringList{"agents.page"});
    state.onAppsChanged(apps({ApplicationType::chat, ApplicationType::squad}));
    // Getting the chat application back has just started its services, and those entries must not
    // mix with the link's.
    r.journal.clear();
    state.openAgents();
    EXPECT_EQ(state.index(), int(MainTab::conversations));
    EXPECT_TRUE(r.journal.contains("agents.tab"));
    EXPECT_FALSE(r.journal.contains("agents.page"));
}

TEST(ShellState, TheChatServicesStartAndStopInTheirOrder) {
    Recorder r;
    // Starts filled, so the later check for an empty value can pass only if the store hook was
    // called with one.
    r.stored = conversation_domain::UnreadSummaryEntity{};
    {
        // The inner block ends the state's life before the recorder's, so the stops made on
        // destruction can still be read afterwards.
        MainIncludedState state(r.hooks(), fast());
        state.start(apps({ApplicationType::tms}));
        EXPECT_TRUE(r.services().isEmpty()) << "no chat application: nothing runs";
        EXPECT_EQ(r.journal.first(), "permission") << "a refused permission is only logged";

        r.journal.clear();
        state.onAppsChanged(apps({ApplicationType::tms, ApplicationType::chat}));
        // The whole journal is compared before any events are processed, so each of these steps
        // must happen within the call, in this order.
        EXPECT_EQ(r.journal, (QStringList{"summary", "listen", "alert.start", "calls.start", "incoming.start sso-7",
                                          "knocks.start sso-7", "heartbeat.start", "list.keep"}));
        EXPECT_TRUE(state.chatServicesRunning());
        EXPECT_TRUE(testing_support::processEventsUntil([&] { return !r.storedVersion.isEmpty(); }));
        EXPECT_EQ(r.storedVersion, "linux 2.4.1");

        // The organisation changes: stop, then start again.
        r.journal.clear();
        state.onOrganizationChanged();
        // Compared through services(), so whatever the restart does with the summary or the list
        // is left open here.
        EXPECT_EQ(r.services(), (QStringList{"alert.stop", "calls.stop", "incoming.stop", "knocks.stop",
                                             "heartbeat.stop", "alert.start", "calls.start", "incoming.start sso-7",
                                             "knocks.start sso-7", "heartbeat.start"}));

        // The chat application goes: stop, no summary, the list controller goes.
        r.journal.clear();
        state.onAppsChanged(apps({ApplicationType::tms}));
        EXPECT_EQ(r.journal, (QStringList{"alert.stop", "calls.stop", "incoming.stop", "knocks.stop", "heartbeat.stop",
                                          "list.drop"}));
        EXPECT_FALSE(r.stored.has_value());
        EXPECT_FALSE(state.chatServicesRunning());
        r.journal.clear();
        state.onOrganizationChanged();
        EXPECT_TRUE(r.journal.isEmpty()) << "without the chat application nothing restarts";

        // Without an SSO id neither the incoming calls nor the knocks start; the rest does.
        r.sso.reset();
        state.onAppsChanged(apps({ApplicationType::chat}));
        EXPECT_EQ(r.services(), (QStringList{"alert.start", "calls.start", "heartbeat.start"}));
        // Leaves only what the destructor writes for the check after the block.
        r.journal.clear();
    }
    // All five stops are expected although the last start, without an id, skipped incoming calls
    // and knocks: stopping does not depend on what was started.
    EXPECT_EQ(r.services(), (QStringList{"alert.stop", "calls.stop", "incoming.stop", "knocks.stop", "heartbeat.stop"}))
        << "the page goes";
}

TEST(ShellState, ABurstOfUnreadFramesReloadsTheSummaryOnce500MsAfterTheLast) {
    Recorder r;
    MainIncludedState state(r.hooks(), fast());
    state.start(apps({ApplicationType::chat}));
    // The load made by the start must be over first, or it would be counted as a reload of the
    // first case.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return r.summaryLoads == 1; }));
    r.listRegistered = false;  // as if no conversation list ran

    struct Case {
        const char* name;
        const char* event;
        bool listRegistered;
        int reloads;
    };
    const QList<Case> cases = {{"unread changes", "unread.changed", false, 1},
                               {"read moves", "read.moved", false, 1},
                               {"read all", "read.all", false, 1},
                               {"another frame", "message.created", false, 0},
                               {"the list reloads itself", "unread.changed", true, 0}};
    for (const Case& c : cases) {
        r.listRegistered = c.listRegistered;
        const int before = r.summaryLoads;
        QElapsedTimer clock;
        clock.start();
        // Ten frames within 400 ms.
        qint64 lastFrame = 0;
        for (int i = 0; i < 10; ++i) {
            // Frame i is due 40 * i ms after the start, so the last comes at about 360 ms. Each
            // gap is far below the 500 ms delay, so no reload may fall between two frames.
            testing_support::processEventsUntil([&] { return clock.elapsed() >= 40 * i; },
                                                std::chrono::milliseconds(2000));
            // Taken just before the frame is sent, so the measured wait is never shorter than the
            // real one.
            lastFrame = clock.elapsed();
            r.frames.add(common::Json{{"event", c.event}, {"data", {{"conversation_id", "c1"}}}});
        }
        EXPECT_EQ(state.summaryPending(), c.reloads > 0) << c.name;
        // Ends as soon as a reload happens; the cases that expect none run to the 1500 ms limit.
        testing_support::processEventsUntil([&] { return r.summaryLoads > before; }, std::chrono::milliseconds(1500));
        // Allows 50 ms of timer inaccuracy below the 500 ms delay.
        if (c.reloads) EXPECT_GE(clock.elapsed() - lastFrame, 450) << c.name << ": not before 500 ms";
        // Keeps processing events until 900 ms after the last frame, so that a wrong second reload
        // would still be counted.
        testing_support::processEventsUntil([&] { return clock.elapsed() > lastFrame + 900; },
                                            std::chrono::milliseconds(2000));
        EXPECT_EQ(r.summaryLoads - before, c.reloads) << c.name;
    }
    // One load at the start and three reloading cases make four loads, so the stored total must be
    // 4 as well.
    EXPECT_EQ(r.stored->total.totalUnread, r.summaryLoads) << "the newest summary is stored";
}

}  // namespace
}  // namespace presentation_tests
