#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include "common/json.h"
#include "common/stream.h"
#include "conversation_domain/entities/unread_entity.h"
#include "shared/framework/rx.h"
#include "super_domain/entities/application_entity.h"

namespace presentation {

// The phone tabs by their fixed index; the page list always has five entries.
enum class MainTab { conversations = 0, tasks = 1, office = 2, calendar = 3, home = 4 };

namespace main_tabs {
// The tab indices the bottom bar shows, in bar order: conversations, office,
// tasks, calendar, home, each only when present.
QList<int> shownTabs(bool chat, bool tasks);
// The tab the page opens on: conversations with the chat application, else home.
int firstTab(bool chat);
// The bar position of `index` among `shown`; 0 when it is not shown.
int barPosition(int index, const QList<int>& shown);
QString labelKey(int index);
}  // namespace main_tabs

// What the workspace's state starts, stops and asks around it. `live()`
// gives the program's own services; tests give recording ones.
struct ChatServiceHooks {
    // The program's version text, for the support chat's page context.
    std::function<QCoro::Task<QString>()> readVersion;
    std::function<void(const QString& frontendVersion)> storeFrontendVersion;
    std::function<QCoro::Task<std::optional<conversation_domain::UnreadSummaryEntity>>()> loadUnreadSummary;
    std::function<void(std::optional<conversation_domain::UnreadSummaryEntity>)> storeUnreadSummary;
    std::function<common::Stream<common::Json>()> realtimeFrames;
    // Whether the frame is one of "unread.changed", "read.moved" or "read.all".
    std::function<bool(const common::Json& frame)> isUnreadFrame;
    std::function<void()> startMessageAlert;
    std::function<void()> stopMessageAlert;
    // The register of live calls.
    std::function<void()> startLiveCalls;
    std::function<void()> stopLiveCalls;
    // The incoming-call listener, started with the user's SSO id.
    std::function<void(const QString& ssoId)> startIncomingCalls;
    std::function<void()> stopIncomingCalls;
    std::function<void(const QString& ssoId)> startKnocks;
    std::function<void()> stopKnocks;
    std::function<void()> startHeartbeat;
    std::function<void()> stopHeartbeat;
    // Sign-out's last "away" report: stops the heartbeat and reports away.
    std::function<QCoro::Task<>()> sendAwayAndStop;
    std::function<std::optional<QString>()> ssoId;
    // The conversation list's controller under "conversations".
    std::function<bool()> conversationListRegistered;
    std::function<void()> keepConversationList;
    std::function<void()> dropConversationList;
    std::function<void()> requestAgentsTab;
    std::function<void()> openAgentsPage;
    std::function<void()> connectAgentDirectory;
    std::function<QCoro::Task<>()> requestNotificationPermission;
    std::function<void()> reloadPasskeyFlags;

    // The program's own services; the message alert, the incoming-call
    // listener and the heartbeat are made once and live as long as `owner`.
    static ChatServiceHooks live(QObject* owner);
};

// The workspace-wide state that both layouts share: the phone tab index and
// the tabs the user's applications allow, the chat-side services that run
// while the user has the chat application (started and stopped in a fixed
// order, restarted on "organizationChanged"), and the app-wide unread
// summary, reloaded 500 ms after a burst of unread frames while no
// conversation list does it.
class MainIncludedState : public QObject {
    Q_OBJECT
public:
    struct Timings {
        std::chrono::milliseconds summaryDelay{500};
    };

    explicit MainIncludedState(ChatServiceHooks hooks, Timings timings, QObject* parent = nullptr);
    explicit MainIncludedState(ChatServiceHooks hooks, QObject* parent = nullptr)
        : MainIncludedState(std::move(hooks), Timings{}, parent) {}
    ~MainIncludedState() override;

    // The start: the notification permission, the first tab and the first look at the applications.
    void start(const QList<super_domain::ApplicationEntity>& applications);
    void onAppsChanged(const QList<super_domain::ApplicationEntity>& applications);
    void onOrganizationChanged();

    // The tab controller's index (a tab index, not a bar position).
    int index() const { return m_index; }
    void onSelectBottomItem(int index);
    // A tap on bar position `position`: the user picked a tab.
    void tapBar(int position);
    void openMeetings();
    void openAgents();
    void openConversations();

    QList<int> shownTabs() const { return main_tabs::shownTabs(chat.value(), tasks.value()); }
    int barPosition() const { return main_tabs::barPosition(m_index, shownTabs()); }
    int firstTab() const { return main_tabs::firstTab(m_hasChatNow); }
    bool tabPicked() const { return m_tabPicked; }
    bool chatServicesRunning() const { return m_running; }
    bool summaryPending() const { return m_summaryTimer.isActive(); }

    shared::Rx<int> currentTab{0};
    shared::Rx<bool> homeActive{false};
    shared::Rx<bool> chat{false};
    shared::Rx<bool> agents{false};
    shared::Rx<bool> tasks{false};

private:
    void setIndex(int index);
    void onTabChanged();
    void onChatAppChanged(bool has);
    void onSquadAppChanged(bool has);
    void onTmsAppChanged(bool has);
    void startChat();
    void stopChat();
    void listenUnreadChanges();
    QCoro::Task<> loadUnreadSummary();
    QCoro::Task<> requestPermission();
    QCoro::Task<> storeVersion();

    ChatServiceHooks m_hooks;
    Timings m_timings;
    int m_index = 0;
    bool m_hasChatNow = false;
    bool m_tabPicked = false;
    bool m_running = false;
    bool m_started = false;
    common::Subscription m_unreadFrames;
    QTimer m_summaryTimer;
};

}  // namespace presentation
