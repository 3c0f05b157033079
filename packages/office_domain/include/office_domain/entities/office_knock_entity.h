#pragma once

#include <optional>

#include <QString>

#include "call_domain/entities/call_session_entity.h"
#include "office_domain/entities/office_enums.h"
#include "office_domain/entities/office_lobby_entity.h"

// A knock, its realtime event and the answer to joining a room. These are
// plain values without equality: callers that must recognise the same knock
// compare knock ids.
namespace office_domain {

struct OfficeKnockEntity {
    QString id;
    QString roomId;
    OfficeKnockState state = OfficeKnockState::waiting;
    // Who knocks; none when the server names nobody. Never idle.
    std::optional<OfficePersonEntity> knocker;
};

// A knock received over the realtime connection: a new one, or a change of
// an existing one.
struct OfficeKnockEventEntity {
    OfficeKnockEntity knock;
    bool isNew = false;
};

// The answer to joining a room: the call to connect to, or none when the
// server seated the user in the room and no call runs yet.
struct OfficeRoomJoinEntity {
    std::optional<call_domain::CallSessionEntity> session;
};

}  // namespace office_domain
