#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "call_domain/entities/call_entity.h"

namespace call_domain {

// How to reach a call's LiveKit room. The text form shows the address only:
// the token and the key never reach a log.
struct CallLiveKitEntity {
    QString url;
    QString token;
    QString e2eeKey;

    QString toString() const;
};

// The answer to starting or joining a call.
struct CallSessionEntity {
    CallEntity call;
    CallLiveKitEntity liveKit;
};

// The answer to inviting people into a call: the call after the invitation
// and the SSO ids of invited users who were busy.
struct CallInviteEntity {
    CallEntity call;
    QList<QString> busy;
};

// An incoming call that rings.
struct CallRingingEntity {
    CallEntity call;
    QString conversationId;
    std::optional<QString> conversationKind;
    QString conversationName;
    std::optional<CallUserEntity> caller;

    // A direct ("dm") conversation.
    bool isDirect() const;
    // The conversation's name for a call that is not direct and has one, else
    // the caller's name; empty without a caller.
    QString title() const;
};

// A person waiting in a meeting's lobby.
struct LobbyGuestEntity {
    QString id;
    QString name;
    std::optional<common::DateTime> knockedAt;

    bool operator==(const LobbyGuestEntity&) const = default;
    QString toString() const;
};

// A meeting's lobby as a realtime frame reports it.
struct MeetingLobbyEntity {
    QString meetingId;
    QString callId;
    QList<LobbyGuestEntity> waiting;

    bool operator==(const MeetingLobbyEntity&) const = default;
    QString toString() const;
};

size_t qHash(const LobbyGuestEntity& record, size_t seed = 0);
size_t qHash(const MeetingLobbyEntity& record, size_t seed = 0);

}  // namespace call_domain
