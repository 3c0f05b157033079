#pragma once

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QString>

#include "call_domain/entities/call_session_entity.h"
#include "common/result.h"
#include "common/service_locator.h"

namespace live_kit {

class CallPage;

// The one way into a call for the rest of the program. A call runs in the
// desktop window keyed "call"; a running call is brought forward instead of
// starting a second one.
class CallsAppRouter {
public:
    // Turns a refusal code of a room join into the message the call screen
    // shows, or none to leave the call screen its own texts.
    using RoomCallFailureText = std::function<std::optional<QString>(const QString& code)>;
    // Joins the room with the camera on or off, as media access settled it.
    using RoomJoinStep = std::function<QCoro::Task<common::Result<call_domain::CallSessionEntity>>(bool video)>;
    using RoomCallOpener =
        std::function<QCoro::Task<bool>(RoomCallFailureText failureText, RoomJoinStep join, QString title, bool video)>;

    // Opens the call of a room: hangs the active call up and gives its page
    // up to 2 s to close, begins a new active call whose controller connects
    // through `join`, and shows the call screen attached to it; true once it
    // is shown (the active call's connect result then tells whether it
    // connected). An installed opener replaces all of this (tests).
    static QCoro::Task<bool> openRoomCall(RoomCallFailureText failureText, RoomJoinStep join, QString title,
                                          bool video);
    // Replaces the room opener in the service locator's wiring; an empty one
    // (or a reset locator) brings the real one back.
    static void installRoomCallOpener(RoomCallOpener opener);

    // Start or join the call of a conversation.
    static void openCallPage(const QString& conversationId, const QString& title, bool video);
    // Join a known call.
    static void openJoinCallPage(const QString& callId, const QString& title, bool companion = false,
                                 bool video = false);
    // Brings the running call to the front: its window, or its page pushed
    // on the main window when it has neither.
    static void openActiveCall();
    // Shows `page` in the desktop window "call" (420 x 480 at least, 960 x
    // 680 at first), or focuses that window when it is open and drops `page`.
    static void showCall(CallPage* page, const QString& title);
    // Waits in steps of 50 ms, at most 40 times (2 s), while a call page shows.
    static QCoro::Task<> untilCallPageCloses();

private:
    static void pushOnPhone(CallPage* page);
};

// The calls feature's part of the calls step of start-up, after the calls
// service's registrations: makes the system call UI bridge.
QCoro::Task<> initCalls(common::ServiceLocator& locator);

}  // namespace live_kit
