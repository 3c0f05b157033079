#pragma once

#include <qcoro/qcorotask.h>
#include <QString>

#include "common/service_locator.h"

namespace live_kit {

// The one way into a call for the rest of the program. Until the call room
// is part of the program a call cannot be started or joined: both entries
// show the error snack bar "calls_unavailable", log one line and open no
// window, so a call press never looks like success.
class CallsAppRouter {
public:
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
