#pragma once

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QColor>
#include <QDateTime>
#include <QVariantAnimation>
#include <QWidget>

#include "conversation/list/conversation_view_item.h"
#include "conversation_domain/entities/meeting_entity.h"
#include "presentation/home/app_launcher.h"
#include "presentation/home/home_controller.h"
#include "shared/framework/rx.h"
#include "shared/framework/workers.h"
#include "squad_domain/entities/agent_entity.h"

class QScrollArea;

namespace shared {
class SmartRefresher;
}

namespace presentation {

// The one 5 s loop of the home page's decorations (the ask bar's trace and
// the chips' nudges). Under reduced motion it stands at 0.99, where every
// decoration rests.
class NudgeLoop : public QObject {
    Q_OBJECT
public:
    static constexpr int kPeriodMs = 5000;
    static constexpr double kResting = 0.99;

    explicit NudgeLoop(QObject* parent = nullptr);
    double value() const;
    // clamp(((value − delay) mod 1) ÷ window, 0, 1).
    double progress(double delay, double window) const;
    static double progressAt(double value, double delay, double window);
    bool running() const { return m_animation.state() == QAbstractAnimation::Running; }
    QVariantAnimation* animation() { return &m_animation; }
    // Follows the platform's reduced-motion setting.
    void applyMotion();

    // The wiggle angle (radians) and the nudge scale for a progress.
    static double wiggle(double p);
    static double scale(double p);

signals:
    void ticked();

private:
    QVariantAnimation m_animation;
    bool m_resting = false;
};

// An upcoming meeting: the meeting and the start of its current occurrence.
struct UpcomingMeeting {
    conversation_domain::MeetingEntity meeting;
    QDateTime start;
    bool operator==(const UpcomingMeeting&) const = default;
};

// What a meeting row shows, worked out when the list is built.
struct MeetingRowView {
    QString dayLabel;  // upper-cased
    QColor dayColor;
    QString time;    // "HH:mm"
    QString detail;  // start – end, and the guests
    bool callButton = false;
    QString callLabel;  // "home_start" or "home_join", translated
    bool operator==(const MeetingRowView&) const = default;
};

// What a conversation row of the latest messages shows.
struct MessageRowView {
    bool unread = false;
    QString time;  // relative, translated; empty without a time
    QString preview;
    std::optional<QColor> presence;  // the dot; none when not shown
    QString badge;                   // the unread count, "99+" from 100
    QColor badgeColor;
};

// The home tab of the phone layout: the AI ask bar and prompts (with a
// default agent), the applications strip, the meetings of the next three
// days and the latest conversations.
class HomePage : public QWidget {
    Q_OBJECT
public:
    struct Args {
        std::function<void()> openConversations;
        std::function<void()> openAgents;
        std::function<void()> openMeetings;
        const shared::Rx<bool>* homeActive = nullptr;
        // Where the meetings and the default agent come from; the page makes
        // its own when none is given.
        HomeController* controller = nullptr;
        // The clock of the page's time-dependent texts; empty, the wall clock
        // (tests set their own).
        std::function<QDateTime()> clock;
    };
    explicit HomePage(Args args, QWidget* parent = nullptr);
    ~HomePage() override;

    // The home tab's top bar: title, today's date by `clock` (empty, the wall
    // clock), the bell and the user button.
    static QWidget* navBar(QWidget* parent = nullptr, std::function<QDateTime()> clock = {});
    // What `clock` reads, or the wall clock's time without one.
    static QDateTime now(const std::function<QDateTime()>& clock);

    // The upcoming entries, earliest first (all of them).
    static QList<UpcomingMeeting> upcoming(const QList<conversation_domain::MeetingEntity>& meetings,
                                           const QDateTime& now);
    static MeetingRowView meetingRow(const UpcomingMeeting& entry, const QDateTime& now, const QString& mySsoId);
    static MessageRowView messageRow(const conversation::ConversationViewItem& row, const QString& mySsoId);
    // The latest conversations, newest first (all of them).
    static QList<conversation::ConversationViewItem> latest(QList<conversation::ConversationViewItem> rows);

    shared::RxList<conversation_domain::MeetingEntity> meetings;
    shared::Rx<std::optional<squad_domain::DefaultAgentEntity>> defaultAgent;

    AppLauncher* launcher() const { return m_launcher; }
    NudgeLoop* loop() const { return m_loop; }
    QScrollArea* scroll() const { return m_scroll; }
    shared::SmartRefresher* refresher() const { return m_refresher; }
    QWidget* askBar() const { return m_askBar; }
    QWidget* chips() const { return m_chips; }
    QWidget* appsStrip() const { return m_apps; }
    QWidget* meetingsCard() const { return m_meetingsCard; }
    QWidget* messagesCard() const { return m_messagesCard; }

    QCoro::Task<> loadMeetings();
    QCoro::Task<> loadDefaultAgent();
    void rebuild();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void keepChat();
    void pullToRefresh();
    void openApps();
    void showComingSoon();

    Args m_args;
    HomeController* m_controller = nullptr;
    AppLauncher* m_launcher = nullptr;
    NudgeLoop* m_loop = nullptr;
    shared::Worker m_chatWorker;
    shared::Worker m_activeWorker;
    QScrollArea* m_scroll = nullptr;
    shared::SmartRefresher* m_refresher = nullptr;
    QWidget* m_askBar = nullptr;
    QWidget* m_chips = nullptr;
    QWidget* m_apps = nullptr;
    QWidget* m_meetingsCard = nullptr;
    QWidget* m_messagesCard = nullptr;
    QMetaObject::Connection m_listReset;
};

}  // namespace presentation
