#pragma once

// Calls as the register and the call history see them, and a call running
// on this device through a room-less call controller.
#include <QPointer>

#include "call_domain/entities/call_entity.h"
#include "common/date_time.h"
#include "live_kit/calls/active_call.h"
#include "live_kit/calls/call_live_kit_controller.h"

namespace calls_support {

using call_domain::CallEntity;
using call_domain::CallParticipantEntity;
using call_domain::CallParticipantState;
using call_domain::CallStatus;
using call_domain::CallUserEntity;

inline CallUserEntity user(const QString& ssoId, const QString& name = {}, std::optional<QString> photo = {}) {
    CallUserEntity u;
    u.ssoId = ssoId;
    u.displayName = name;
    u.photoUrl = std::move(photo);
    return u;
}

inline CallParticipantEntity member(const QString& ssoId, CallParticipantState state, const QString& name = {},
                                    std::optional<QString> photo = {}) {
    CallParticipantEntity p;
    p.user = user(ssoId, name, std::move(photo));
    p.state = state;
    return p;
}

inline CallEntity call(const QString& id, const QString& conversationId, CallStatus status,
                       QList<CallParticipantEntity> participants = {}, qint64 participantCount = 0) {
    CallEntity c;
    c.id = id;
    c.conversationId = conversationId;
    c.status = status;
    c.participants = std::move(participants);
    c.participantCount = participantCount;
    return c;
}

// A call controller without a room: the call it runs is set by the test.
class RoomlessCallController : public live_kit::CallLiveKitController {
public:
    QCoro::Task<> hangUp() override {
        connected.set(false);
        co_return;
    }
};

// Makes room-less controllers while it lives; `begin` starts this device's
// call of `running`.
struct ThisDeviceCall {
    ThisDeviceCall() {
        live_kit::CallLiveKitController::installFactory([] { return std::make_unique<RoomlessCallController>(); });
    }
    ~ThisDeviceCall() {
        if (auto current = live_kit::ActiveCall::current()) current->end();
        live_kit::CallLiveKitController::installFactory(nullptr);
    }
    void begin(const CallEntity& running) {
        auto active = live_kit::ActiveCall::begin(QStringLiteral("Design"));
        active->controller()->call.set(running);
    }
    void end() {
        if (auto current = live_kit::ActiveCall::current()) current->end();
    }
};

}  // namespace calls_support
