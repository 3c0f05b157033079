/*
 * Value records for a scheduled call, with its users, invitations and concrete time spans. The
 * meeting derives its end from its start and duration, and its list of times from the occurrences,
 * so neither is stored twice. A message holds its meeting through `Indirect`, which shares it as
 * const, so changing one means building a new value.
 */
#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "common/date_time.h"

namespace conversation_domain {

struct MeetingUserEntity {
    QString ssoId;
    QString email;
    QString firstName;
    QString lastName;
    QString displayName;
    std::optional<QString> position;
    std::optional<QString> photoUrl;
    bool isActive = false;

    bool operator==(const MeetingUserEntity&) const = default;
    QString toString() const;
};

size_t qHash(const MeetingUserEntity& record, size_t seed = 0);

struct MeetingInvitationEntity {
    QString id;
    std::optional<MeetingUserEntity> user;
    QString email;
    QString channel;
    QString delivery;
    QString response = QStringLiteral("none");  // "none" while unanswered
    std::optional<common::DateTime> respondedAt;

    bool operator==(const MeetingInvitationEntity&) const = default;
    QString toString() const;
};

size_t qHash(const MeetingInvitationEntity& record, size_t seed = 0);

struct MeetingOccurrenceEntity {
    common::DateTime startsAt;
    common::DateTime endsAt;

    bool operator==(const MeetingOccurrenceEntity&) const = default;
    QString toString() const;
};

size_t qHash(const MeetingOccurrenceEntity& record, size_t seed = 0);

// A scheduled call of the chat service.
struct MeetingEntity {
    QString id;
    std::optional<QString> conversationId;
    QString code;
    QString path;
    QString title;
    common::DateTime startsAt;
    std::optional<common::DateTime> nextStartsAt;
    qint64 durationMinutes = 0;
    std::optional<QString> timezone;
    QString repeat = QStringLiteral("none");
    std::optional<qint64> reminderMinutes;
    bool remindGuests = false;
    QString source;
    QString calendarProvider;
    bool guestsAllowed = false;
    std::optional<MeetingUserEntity> createdBy;
    std::optional<common::DateTime> createdAt;
    QList<MeetingInvitationEntity> invitations;
    QList<MeetingOccurrenceEntity> occurrences;  // ascending by start
    qint64 unreadCount = 0;

    // Counts from `startsAt`, not `nextStartsAt`, also for a repeating meeting. A duration of 45
    // adds 2700 seconds; the default 0 makes the end equal the start.
    common::DateTime endsAt() const { return startsAt.addSeconds(durationMinutes * 60); }
    // The occurrences, or the single meeting time when the server listed none.
    QList<MeetingOccurrenceEntity> times() const;
    // Every text other than exactly "none" counts as repeating, an empty one or "None" included,
    // so the default must survive when no repeat rule is known.
    bool repeats() const { return repeat != QLatin1String("none"); }
    // The invitations without the one of the meeting's creator.
    QList<MeetingInvitationEntity> guestInvitations() const;
    // The result is a copy; changing it leaves `invitations` as it was.
    std::optional<MeetingInvitationEntity> invitationOf(const QString& ssoId) const;

    // Lists compare in order, so the same invitations in another order make two meetings unequal.
    bool operator==(const MeetingEntity&) const = default;
    QString toString() const;
};

size_t qHash(const MeetingEntity& record, size_t seed = 0);

}  // namespace conversation_domain
