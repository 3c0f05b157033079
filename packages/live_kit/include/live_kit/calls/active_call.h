#pragma once

#include <memory>
#include <optional>

#include <QPointer>
#include <QString>

#include "common/completer.h"
#include "live_kit/calls/call_live_kit_controller.h"
#include "shared/framework/rx.h"
#include "shared/framework/workers.h"

namespace live_kit {

// The one call of the service locator's wiring (a reset locator has none):
// its title, its controller (registered in the controller registry under the
// call's tag) and, for a call begun without a page, the outcome of its connect.
//
// `current()` owns the call; pages and panels keep references. `panel()` is
// what the floating call panel shows: the current call while it runs without
// its page (minimized), else none. It follows `current` and `minimized` one
// turn of the event loop later, settling on the state at that turn.
class ActiveCall : public std::enable_shared_from_this<ActiveCall> {
public:
    // Ends the current call, if any, then makes the new one: its controller
    // (from CallLiveKitController's factory) is registered under a new tag and
    // started; it is not minimized.
    static std::shared_ptr<ActiveCall> begin(const QString& title);

    static std::shared_ptr<ActiveCall> current();
    static bool minimized();
    // The call page leaves its running call (true) or takes it back (false).
    static void setMinimized(bool minimized);
    static shared::Rx<std::shared_ptr<ActiveCall>>& panel();

    ~ActiveCall();

    // Ends this call when it is the current one: no current call, not
    // minimized, and the controller closed (which hangs a connected call up)
    // and deleted from the registry. Otherwise nothing happens.
    void end();

    const QString& title() const { return m_title; }
    // "call_" and the microseconds since the epoch at the call's begin.
    const QString& tag() const { return m_tag; }
    // The registered controller; null once the call has ended.
    CallLiveKitController* controller() const { return m_controller; }
    // The connect started before any page existed; none otherwise.
    std::optional<common::Completer<bool>> connectResult;

private:
    ActiveCall(QString title, QString tag);
    void start();
    static void publish();

    QString m_title;
    QString m_tag;
    QPointer<CallLiveKitController> m_controller;
    shared::Worker m_endedWorker;
};

}  // namespace live_kit
