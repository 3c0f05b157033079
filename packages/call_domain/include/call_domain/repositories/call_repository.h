#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>

#include "call_domain/entities/call_entity.h"
#include "call_domain/entities/call_session_entity.h"
#include "common/json.h"
#include "common/result.h"

namespace call_domain {

// The calls interface of the chat service and the reading of realtime call
// frames. Failures come back as values; the parsers give none for a frame
// that is not theirs.
class CallRepository {
public:
    virtual ~CallRepository() = default;

    virtual QCoro::Task<common::Result<CallSessionEntity>> startCall(QString conversationId, bool video) = 0;
    // Registers a non-empty `appToken` for the call's later requests first.
    virtual QCoro::Task<common::Result<CallSessionEntity>> joinCall(QString id, std::optional<QString> appToken,
                                                                    bool companion) = 0;
    virtual QCoro::Task<common::Result<common::Unit>> leaveCall(QString id) = 0;
    // Registers a non-empty `appToken` for the call's later requests first.
    virtual QCoro::Task<common::Result<common::Unit>> declineCall(QString id, std::optional<QString> appToken) = 0;
    virtual QCoro::Task<common::Result<CallsPageEntity>> getCalls(std::optional<QString> cursor, bool missed) = 0;
    virtual QCoro::Task<common::Result<CallInviteEntity>> inviteToCall(QString callId, QList<QString> ssoIds) = 0;
    virtual QCoro::Task<common::Result<QList<LobbyGuestEntity>>> getMeetingLobby(QString meetingId) = 0;
    virtual QCoro::Task<common::Result<QList<LobbyGuestEntity>>> admitLobbyGuest(QString guestId,
                                                                                 QString meetingId) = 0;
    virtual QCoro::Task<common::Result<QList<LobbyGuestEntity>>> declineLobbyGuest(QString guestId,
                                                                                   QString meetingId) = 0;
    virtual QCoro::Task<common::Result<common::Unit>> setTranscription(QString callId, bool enabled) = 0;
    virtual QCoro::Task<common::Result<CallEntity>> getCall(QString id) = 0;
    virtual QCoro::Task<common::Result<common::Unit>> endCall(QString id) = 0;

    // `frame` is one realtime publication: {"event": ..., "data": ...}.
    virtual std::optional<CallRingingEntity> parseCallRinging(const common::Json& frame) const = 0;
    virtual std::optional<CallEntity> parseCallUpdated(const common::Json& frame) const = 0;
    virtual std::optional<MeetingLobbyEntity> parseMeetingLobby(const common::Json& frame) const = 0;
};

}  // namespace call_domain
