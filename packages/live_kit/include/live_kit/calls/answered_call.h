#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QString>

namespace live_kit {

struct CallKitParams;

// Joins the calls that the user answered in the system call UI and shows
// their call page. That UI never rings on this desktop, so no answer comes;
// the bridge still listens from start-up, and its page step brings a
// running call's page back.
class AnsweredCall {
public:
    // Listens to the system call UI's accept events (once), then joins a
    // call answered before the program started, if any.
    static void start();
    static void stop();
    static bool isStarted();
    // Joins the answered call, not waited for.
    static void join(const CallKitParams& params);
    // Shows the page of the active call when no call page shows, the call is
    // not minimized and the main window has a navigator.
    static void openPage();
    // The answered call's application token: the extra data's "app_token"
    // when it is a non-empty text, else the one the bridge remembers.
    static std::optional<QString> appToken(const CallKitParams& params);
    // The answered call while the previous call is being hung up.
    static std::optional<QString> switchingTo();

private:
    static QCoro::Task<> joinAnswered(CallKitParams params);
    static QCoro::Task<> joinAnsweredBeforeStart();
};

}  // namespace live_kit
