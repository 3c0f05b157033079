#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "common/json.h"

// Wire records of the calls interface. "Required" fields fail the read when
// missing or null; every other field gives none for missing or null; a value
// of another type fails either way. Writers give the same keys back, nulls
// included.
namespace call_data {

struct CallUserApiDto {
    std::optional<QString> ssoId;
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<QString> displayName;
    // "photo": a non-empty text, or an object whose "url" is one; anything
    // else reads as none.
    std::optional<QString> photoUrl;

    static CallUserApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const CallUserApiDto&) const = default;
};

struct CallParticipantApiDto {
    std::optional<CallUserApiDto> user;
    std::optional<QString> state;
    std::optional<QString> joinedAt;
    std::optional<QString> leftAt;

    static CallParticipantApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const CallParticipantApiDto&) const = default;
};

struct CallMeetingApiDto {
    QString id;  // required

    static CallMeetingApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const CallMeetingApiDto&) const = default;
};

struct CallApiDto {
    QString id;  // required
    std::optional<QString> conversationId;
    std::optional<QString> mode;
    std::optional<QString> status;
    std::optional<CallUserApiDto> startedBy;
    std::optional<bool> startedWithVideo;
    std::optional<qint64> participantCount;  // a fraction is cut off
    std::optional<QString> createdAt;
    std::optional<QString> answeredAt;
    std::optional<QString> endedAt;
    std::optional<QList<CallParticipantApiDto>> participants;
    std::optional<QString> myState;
    std::optional<qint64> mySeconds;  // a fraction is cut off
    std::optional<CallMeetingApiDto> meeting;

    static CallApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const CallApiDto&) const = default;
};

struct CallsPageApiDto {
    std::optional<QString> next;  // the address of the next page
    std::optional<QList<CallApiDto>> results;

    static CallsPageApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const CallsPageApiDto&) const = default;
};

struct CallLiveKitApiDto {
    QString url;      // required
    QString token;    // required
    QString e2eeKey;  // required

    static CallLiveKitApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const CallLiveKitApiDto&) const = default;
};

struct CallSessionApiDto {
    CallApiDto callDto;         // required
    CallLiveKitApiDto livekit;  // required

    static CallSessionApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const CallSessionApiDto&) const = default;
};

struct CallInviteApiDto {
    CallApiDto callDto;  // required
    std::optional<QList<QString>> rung;
    std::optional<QList<QString>> busy;
    std::optional<QList<QString>> added;
    std::optional<bool> convertedToGroup;

    static CallInviteApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const CallInviteApiDto&) const = default;
};

struct LobbyGuestApiDto {
    QString id;  // required
    std::optional<QString> name;
    std::optional<QString> knockedAt;

    static LobbyGuestApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const LobbyGuestApiDto&) const = default;
};

struct MeetingLobbyApiDto {
    std::optional<QList<LobbyGuestApiDto>> waiting;

    static MeetingLobbyApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const MeetingLobbyApiDto&) const = default;
};

}  // namespace call_data
