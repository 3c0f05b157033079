#pragma once

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QString>

#include "call_domain/entities/call_session_entity.h"
#include "common/result.h"
#include "common/service_locator.h"

namespace live_kit {

// The one way into a call for the rest of the program. Until the call room
// is part of the program a call cannot be started or joined: every entry
// shows the error snack bar "calls_unavailable", logs one line and opens no
// window, so a call press never looks like success.
class CallsAppRouter {
public:
    // Turns a refusal code of a room join into the message the call screen
    // shows, or none to leave the call screen its own texts.
    using RoomCallFailureText = std::function<std::optional<QString>(const QString& code)>;
    // Joins the room with the camera on or off, as media access settled it.
    using RoomJoinStep = std::function<QCoro::Task<common::Result<call_domain::CallSessionEntity>>(bool video)>;
    using RoomCallOpener =
        std::function<QCoro::Task<bool>(RoomCallFailureText failureText, RoomJoinStep join, QString title, bool video)>;

    // Opens the call of a room: ends the active call, begins a new active
    // call whose controller connects through `join`, and shows the call
    // screen; true once it is shown (the active call's connect result then
    // tells whether it connected), false when nothing was opened. The
    // installed opener does the work; without one nothing changes: it shows
    // "calls_unavailable" and gives false.
    static QCoro::Task<bool> openRoomCall(RoomCallFailureText failureText, RoomJoinStep join, QString title,
                                          bool video);
    // The room layer's opener; an empty one removes it.
    static void installRoomCallOpener(RoomCallOpener opener);

    // Start or join the call of a conversation.
    static void openCallPage(const QString& conversationId, const QString& title, bool video);
    // Join a known call.
    static void openJoinCallPage(const QString& callId, const QString& title, bool companion = false,
                                 bool video = false);
};

// The calls step of start-up: registers the calls service's client,
// repository and use cases (call_data::initCallDi).
QCoro::Task<> initCalls(common::ServiceLocator& locator);

}  // namespace live_kit
