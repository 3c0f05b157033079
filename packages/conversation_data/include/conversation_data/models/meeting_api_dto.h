/*
 * Turns the JSON of a meeting, its invitations and its occurrences into records and maps them to
 * the domain. MeetingApiDto nests the others, and its toEntity can refuse the whole meeting, so
 * callers have to check the result; the mappings of a user and of an invitation have no such
 * answer. For output, toJson builds a tree and writeTo appends the same document to a
 * JsonTextWriter. The nested types need a writeTo as well, since the writer accepts a nested
 * record through that method.
 */
#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "common/json.h"
#include "conversation_data/models/json_writer.h"
#include "conversation_domain/entities/meeting_entity.h"

namespace conversation_data {

// Close to MessageSenderApiDto in its fields but an unrelated type, so personName does not take
// it.
struct MeetingUserApiDto {
    std::optional<QString> ssoId;
    std::optional<QString> email;
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<QString> displayName;
    std::optional<QString> position;
    std::optional<QString> photoUrl;
    std::optional<bool> isActive;

    static MeetingUserApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    // Appends to the writer's text, so use a fresh writer for each document. beginObject and
    // endObject have to come in pairs: endObject leaves m_first false for the enclosing object,
    // which by then has a field.
    void writeTo(JsonTextWriter& out) const;
    conversation_domain::MeetingUserEntity toEntity() const;
    bool operator==(const MeetingUserApiDto&) const = default;
    QString toString() const;
};

size_t qHash(const MeetingUserApiDto& record, size_t seed = 0);

struct MeetingInvitationApiDto {
    QString id;
    // The user and the e-mail are separate and either may be absent, so code that shows a guest
    // has to cope with an invitation that has neither.
    std::optional<MeetingUserApiDto> user;
    std::optional<QString> email;
    std::optional<QString> channel;
    std::optional<QString> delivery;
    std::optional<QString> response;
    std::optional<QString> respondedAt;

    static MeetingInvitationApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    void writeTo(JsonTextWriter& out) const;
    conversation_domain::MeetingInvitationEntity toEntity() const;
    bool operator==(const MeetingInvitationApiDto&) const = default;
    QString toString() const;
};

size_t qHash(const MeetingInvitationApiDto& record, size_t seed = 0);

// States both ends as texts, whereas the meeting itself states a start and durationMinutes.
struct MeetingOccurrenceApiDto {
    std::optional<QString> startsAt;
    std::optional<QString> endsAt;

    static MeetingOccurrenceApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    void writeTo(JsonTextWriter& out) const;
    // Compares texts, not moments: 10:00+02:00 and 08:00Z name the same instant but are unequal
    // here.
    bool operator==(const MeetingOccurrenceApiDto&) const = default;
    QString toString() const;
};

size_t qHash(const MeetingOccurrenceApiDto& record, size_t seed = 0);

struct MeetingApiDto {
    QString id;
    std::optional<QString> conversationId;
    std::optional<QString> code;
    std::optional<QString> path;
    std::optional<QString> title;
    std::optional<QString> startsAt;
    std::optional<QString> nextStartsAt;
    std::optional<qint64> durationMinutes;
    std::optional<QString> timezone;
    std::optional<QString> repeat;
    std::optional<qint64> reminderMinutes;
    std::optional<bool> remindGuests;
    std::optional<QString> source;
    std::optional<QString> calendarProvider;
    std::optional<bool> guestsAllowed;
    std::optional<MeetingUserApiDto> createdBy;
    std::optional<QString> createdAt;
    std::optional<QList<MeetingInvitationApiDto>> invitations;
    std::optional<QList<MeetingOccurrenceApiDto>> occurrences;
    std::optional<qint64> unreadCount;

    static MeetingApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    void writeTo(JsonTextWriter& out) const;
    // None when the start is missing or does not parse: such a meeting is
    // dropped on every road.
    std::optional<conversation_domain::MeetingEntity> toEntity() const;
    bool operator==(const MeetingApiDto&) const = default;
    QString toString() const;
};

size_t qHash(const MeetingApiDto& record, size_t seed = 0);

}  // namespace conversation_data
