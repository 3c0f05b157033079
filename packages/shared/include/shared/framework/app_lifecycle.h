#pragma once

#include <optional>

#include <QObject>

#include "common/stream.h"

namespace shared {

// What the program's lifecycle is to the services that follow it: resumed while one of
// its windows is active, inactive while a window is shown but another
// program has the focus, hidden while none of its windows is shown (closed
// to the tray or minimized). Qt only tells active from inactive; the window
// events tell the rest.
enum class AppLifecycleState { resumed, inactive, hidden };

// The one lifecycle source of the program (the chat heartbeat, the message
// alert, the resync, the office knocks). Lives for the whole run; announces every change once.
class AppLifecycle : public QObject {
    Q_OBJECT
public:
    static AppLifecycle& instance();  // process-wide: the program has one lifecycle
    static AppLifecycleState state();
    common::Stream<AppLifecycleState> changes() const { return m_changes.stream(); }

    // Puts the program in `state` as far as its services see it; none
    // returns to the real state. For platforms whose windows never lose the
    // focus (the offscreen one).
    static void overrideState(std::optional<AppLifecycleState> value);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AppLifecycle();
    static AppLifecycleState realState();
    void announce();

    common::StreamController<AppLifecycleState> m_changes{common::StreamDelivery::Sync};
    std::optional<AppLifecycleState> m_override;
    AppLifecycleState m_last = AppLifecycleState::hidden;
    bool m_checkQueued = false;
};

}  // namespace shared
