/*
 * Decides which tabs the main page offers and runs the chat services behind it. An application
 * list enters through onAppsChanged(), which sets the chat, agents and tasks flags and starts or
 * stops the services when the chat flag flips. Later tab changes go through setIndex() to
 * onTabChanged(), which publishes the new tab to listeners. The services are reached through hooks
 * that may be left unset. startChat() and stopChat() belong together and also cover the unread
 * listener and its timer.
 */
#include "presentation/shell/main_included_state.h"

#include <QCoreApplication>

#include "common/detach.h"
#include "common/guard.h"
#include "common/logger.h"

namespace presentation {

namespace main_tabs {

// The order of these appends is the order in the bar, whatever the enum's numbering. With chat on
// and tasks off it gives conversations, office, calendar, home.
QList<int> shownTabs(bool chat, bool tasks) {
    QList<int> shown;
    if (chat) shown << int(MainTab::conversations);
    shown << int(MainTab::office);
    if (tasks) shown << int(MainTab::tasks);
    if (chat) shown << int(MainTab::calendar);
    shown << int(MainTab::home);
    return shown;
}

int firstTab(bool chat) { return chat ? int(MainTab::conversations) : int(MainTab::home); }

// A tab that is not shown falls back to position 0, so the bar always gets a usable selection.
int barPosition(int index, const QList<int>& shown) {
    const qsizetype at = shown.indexOf(index);
    return at < 0 ? 0 : int(at);
}

QString labelKey(int index) {
    switch (MainTab(index)) {
        case MainTab::conversations: return QStringLiteral("conversations");
        case MainTab::tasks: return QStringLiteral("tasks");
        case MainTab::office: return QStringLiteral("office");
        case MainTab::calendar: return QStringLiteral("calendar");
        case MainTab::home: return QStringLiteral("home");
    }
    return {};
}

}  // namespace main_tabs

namespace {

bool hasApplicationType(const QList<super_domain::ApplicationEntity>& applications, common::ApplicationType type) {
    for (const auto& application : applications)
        if (application.type == type) return true;
    return false;
}

// Lets callers run a hook without checking first whether it was set.
template <class F>
void runHook(const F& hook) {
    if (hook) hook();
}

}  // namespace

MainIncludedState::MainIncludedState(ChatServiceHooks hooks, Timings timings, QObject* parent)
    : QObject(parent), m_hooks(std::move(hooks)), m_timings(timings) {
    m_summaryTimer.setSingleShot(true);
    connect(&m_summaryTimer, &QTimer::timeout, this,
            [this] { common::detach(loadUnreadSummary(), QStringLiteral("load the unread summary")); });
}

MainIncludedState::~MainIncludedState() {
    // The services stop with the page, whatever the chat flag.
    stopChat();
}

void MainIncludedState::start(const QList<super_domain::ApplicationEntity>& applications) {
    // A second call does nothing, so the permission is requested once per state.
    if (m_started) return;
    m_started = true;
    m_hasChatNow = hasApplicationType(applications, common::ApplicationType::chat);
    m_index = firstTab();
    common::detach(requestPermission(), QStringLiteral("request the notification permission"));
    onTabChanged();
    onAppsChanged(applications);
}

QCoro::Task<> MainIncludedState::requestPermission() {
    // The task runs detached, so a standard exception from the hook is logged here and goes no
    // further.
    if (!m_hooks.requestNotificationPermission) co_return;
    try {
        co_await m_hooks.requestNotificationPermission();
    } catch (const std::exception& error) {
        common::consoleLog(QStringLiteral("Notification permission failed ") + QString::fromUtf8(error.what()));
    }
}

void MainIncludedState::onAppsChanged(const QList<super_domain::ApplicationEntity>& applications) {
    // Set ahead of the calls below, which may ask for the first tab.
    m_hasChatNow = hasApplicationType(applications, common::ApplicationType::chat);
    onChatAppChanged(m_hasChatNow);
    onSquadAppChanged(hasApplicationType(applications, common::ApplicationType::squad));
    onTmsAppChanged(hasApplicationType(applications, common::ApplicationType::tms));
    // Until the user taps the bar, the page follows the first-tab rule.
    if (!m_tabPicked && m_index != firstTab()) setIndex(firstTab());
}

void MainIncludedState::onChatAppChanged(bool has) {
    // An application list that leaves chat as it was must not restart the running services.
    if (has == chat.value()) return;
    chat.set(has);
    if (has) {
        startChat();
        return;
    }
    stopChat();
    if (m_hooks.storeUnreadSummary) m_hooks.storeUnreadSummary(std::nullopt);
    // Only an existing conversation list is dropped, and only after the services have stopped.
    if (m_hooks.conversationListRegistered && m_hooks.conversationListRegistered())
        runHook(m_hooks.dropConversationList);
    if (m_index == int(MainTab::conversations) || m_index == int(MainTab::calendar)) setIndex(firstTab());
}

void MainIncludedState::onSquadAppChanged(bool has) {
    // On every look, not only on a change: the directory connects once and keeps its slots.
    if (has) runHook(m_hooks.connectAgentDirectory);
    agents.set(has);
}

void MainIncludedState::onTmsAppChanged(bool has) {
    if (has == tasks.value()) return;
    tasks.set(has);
    // Leaves a tab that has just lost its application.
    if (!has && m_index == int(MainTab::tasks)) setIndex(firstTab());
}

void MainIncludedState::onOrganizationChanged() {
    if (!chat.value()) return;
    // The chat flag stays set, so tabs and pages remain while the services restart; startChat()
    // reads the sign-on id again.
    stopChat();
    startChat();
}

void MainIncludedState::onSelectBottomItem(int index) { setIndex(index); }

void MainIncludedState::tapBar(int position) {
    const QList<int> shown = shownTabs();
    // Positions index the list as shown now. With chat and tasks off, position 1 is home and
    // position 2 is ignored.
    if (position < 0 || position >= shown.size()) return;
    m_tabPicked = true;
    onSelectBottomItem(shown[position]);
}

void MainIncludedState::openMeetings() {
    if (chat.value()) onSelectBottomItem(int(MainTab::calendar));
}

void MainIncludedState::openAgents() {
    if (chat.value() && agents.value()) {
        // The agents tab is requested before the switch to conversations. Without both chat and
        // agents the separate agents page opens instead.
        runHook(m_hooks.requestAgentsTab);
        onSelectBottomItem(int(MainTab::conversations));
    } else {
        runHook(m_hooks.openAgentsPage);
    }
}

void MainIncludedState::openConversations() { onSelectBottomItem(int(MainTab::conversations)); }

// Notifies even if the index is unchanged, so tapping the current tab again still reloads the
// passkey flags.
void MainIncludedState::setIndex(int index) {
    m_index = index;
    onTabChanged();
}

void MainIncludedState::onTabChanged() {
    // Runs before currentTab is published, so the hook comes ahead of listeners that react to the
    // new tab.
    if (m_index == int(MainTab::conversations) && chat.value()) runHook(m_hooks.keepConversationList);
    homeActive.set(m_index == int(MainTab::home));
    currentTab.set(m_index);
    runHook(m_hooks.reloadPasskeyFlags);
}

void MainIncludedState::startChat() {
    m_running = true;
    common::detach(storeVersion(), QStringLiteral("read the program's version"));
    common::detach(loadUnreadSummary(), QStringLiteral("load the unread summary"));
    listenUnreadChanges();
    runHook(m_hooks.startMessageAlert);
    runHook(m_hooks.startLiveCalls);
    // Incoming calls and knocks need a non-empty id; the other services start without one.
    if (const auto sso = m_hooks.ssoId ? m_hooks.ssoId() : std::nullopt; sso && !sso->isEmpty()) {
        if (m_hooks.startIncomingCalls) m_hooks.startIncomingCalls(*sso);
        if (m_hooks.startKnocks) m_hooks.startKnocks(*sso);
    }
    runHook(m_hooks.startHeartbeat);
}

// Also runs from the destructor when chat never started, so the stop hooks can be called without a
// matching start.
void MainIncludedState::stopChat() {
    m_running = false;
    m_unreadFrames = {};
    m_summaryTimer.stop();
    runHook(m_hooks.stopMessageAlert);
    runHook(m_hooks.stopLiveCalls);
    runHook(m_hooks.stopIncomingCalls);
    runHook(m_hooks.stopKnocks);
    runHook(m_hooks.stopHeartbeat);
}

QCoro::Task<> MainIncludedState::storeVersion() {
    if (!m_hooks.readVersion) co_return;
    // Taken before the wait, since the state may be gone when the version arrives. It has to be
    // tested before m_hooks is touched again.
    auto alive = common::guard(this);
    const QString version = co_await m_hooks.readVersion();
    if (!alive || !m_hooks.storeFrontendVersion) co_return;
    m_hooks.storeFrontendVersion(QStringLiteral("linux ") + version);
}

void MainIncludedState::listenUnreadChanges() {
    // Dropping the old listener first means a restart never leaves two, and none stays if there is
    // no frame source.
    m_unreadFrames = {};
    if (!m_hooks.realtimeFrames) return;
    m_unreadFrames = m_hooks.realtimeFrames().listen(
        [this](const common::Json& frame) {
            // A registered conversation list reloads the summary itself.
            if (m_hooks.conversationListRegistered && m_hooks.conversationListRegistered()) return;
            if (!m_hooks.isUnreadFrame || !m_hooks.isUnreadFrame(frame)) return;
            // Each unread frame restarts the single-shot timer, so a burst leads to one load. With
            // a 500 ms delay, frames at 0, 100 and 200 ms load once at 700 ms.
            m_summaryTimer.start(m_timings.summaryDelay);
        },
        this);
}

QCoro::Task<> MainIncludedState::loadUnreadSummary() {
    if (!m_hooks.loadUnreadSummary) co_return;
    // As in storeVersion(), the guard covers the state's deletion during the wait.
    auto alive = common::guard(this);
    const auto summary = co_await m_hooks.loadUnreadSummary();
    // A failure keeps the stored summary.
    if (!alive || !summary || !m_hooks.storeUnreadSummary) co_return;
    m_hooks.storeUnreadSummary(summary);
}

}  // namespace presentation
