#pragma once

#include <functional>
#include <optional>

#include <QObject>
#include <QString>

#include "call_domain/entities/call_entity.h"
#include "call_domain/entities/call_session_entity.h"
#include "common/stream.h"

// What the incoming call's listener, toast and page share.
namespace live_kit::incoming {

// The call no longer rings for the user `ssoId`: it is not live, or the
// user's state in it is known and is not ringing. A call without the user
// among its participants still rings.
bool ringsNoMore(const call_domain::CallEntity& call, const QString& ssoId);

// The "call.updated" frames of the call `callId`, while the subscription lives.
common::Subscription listenCallUpdates(const QString& callId,
                                       std::function<void(const call_domain::CallEntity&)> onUpdate,
                                       QObject* context = nullptr);

// Sends the decline of `callId`, not waited for; a failure is logged.
void declineCall(const QString& callId, const std::optional<QString>& appToken);

// Opens the call page that joins the ringing call, with the camera on or off.
void acceptCall(const call_domain::CallRingingEntity& ringing, bool video);

}  // namespace live_kit::incoming
