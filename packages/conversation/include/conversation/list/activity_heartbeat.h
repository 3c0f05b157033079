#pragma once

#include <chrono>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QObject>
#include <QTimer>

#include "common/stream.h"
#include "shared/framework/app_lifecycle.h"

namespace conversation {

// Reports to the chat service whether the user is at this program, which
// feeds the presence others see: "active" at once and every 30 s while the
// program is in front; 120 s after it went to the background or was hidden,
// "away" once, and the heartbeat stops. An inactive window (another
// program's dialog over it) changes nothing. A failed report is logged and
// not retried; the next tick reports again.
class ActivityHeartbeat : public QObject {
    Q_OBJECT
public:
    struct Timings {
        std::chrono::milliseconds every{30'000};
        std::chrono::milliseconds awayAfter{120'000};
    };

    explicit ActivityHeartbeat(Timings timings, QObject* parent = nullptr);
    explicit ActivityHeartbeat(QObject* parent = nullptr) : ActivityHeartbeat(Timings{}, parent) {}
    ~ActivityHeartbeat() override;

    void start();
    void stop();
    void didChangeAppLifecycleState(shared::AppLifecycleState state);
    bool isStarted() const { return m_started; }

    // Stops this heartbeat, if it runs, and reports away; done when the
    // service answered. Sign-out calls it.
    QCoro::Task<> sendAwayAndStop();

private:
    void _becomeActive();
    void _scheduleAway();
    static QCoro::Task<> _send(bool active);

    Timings m_timings;
    QTimer m_heartbeat;
    QTimer m_awayTimer;
    bool m_awayPending = false;  // set from scheduling until the next return
    bool m_started = false;
    common::Subscription m_lifecycle;
};

}  // namespace conversation
