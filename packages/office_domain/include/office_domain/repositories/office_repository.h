#pragma once

#include <optional>

#include <qcoro/qcorotask.h>

#include "common/json.h"
#include "common/result.h"
#include "office_domain/entities/office_knock_entity.h"
#include "office_domain/entities/office_lobby_entity.h"

namespace office_domain {

// The virtual office's data: the lobby of one floor of one office (the
// repository remembers the user, the workspace's offices, the office shown
// and the floor asked for between loads), knocks, and joining rooms.
class OfficeRepository {
public:
    virtual ~OfficeRepository() = default;

    // The lobby of the wanted floor (none: the floor of the user's own
    // office, else the default floor, else the first) of the given office
    // (none: the one shown before, else the main office).
    virtual QCoro::Task<common::Result<OfficeLobbyEntity>> getLobby(std::optional<QString> floorId,
                                                                    std::optional<QString> officeId) = 0;
    // Forgets everything remembered.
    virtual void reset() = 0;
    virtual QCoro::Task<common::Result<OfficeKnockEntity>> knock(QString roomId) = 0;
    virtual QCoro::Task<common::Result<common::Unit>> cancelKnock(QString knockId, QString roomId) = 0;
    // Admits or declines the knock (none: the waiting knock the latest lobby
    // found on that room), then reloads the lobby.
    virtual QCoro::Task<common::Result<OfficeLobbyEntity>> answerKnock(QString roomId, bool admit,
                                                                       std::optional<QString> knockId) = 0;
    virtual QCoro::Task<common::Result<OfficeRoomJoinEntity>> joinRoom(QString roomId, bool video) = 0;
    // The knock event of a realtime frame, or none when the frame is no
    // readable knock event. Never fails and sends nothing.
    virtual std::optional<OfficeKnockEventEntity> parseKnockEvent(const common::Json& frame) const = 0;
};

}  // namespace office_domain
