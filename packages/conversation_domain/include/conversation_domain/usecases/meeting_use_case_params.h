#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "common/date_time.h"

namespace conversation_domain {

struct CreateMeetingUseCaseParams {
    QString title;
    common::DateTime startsAt;
    qint64 durationMinutes = 0;
    QString timezone;  // an IANA zone name
    QString repeat;    // "none", "weekdays", "weekly", "biweekly", "monthly"
    qint64 reminderMinutes = 0;
    bool remindGuests = false;
    QList<QString> memberSsoIds;
    QList<QString> guestEmails;
    std::optional<QString> conversationId;  // the conversation it is scheduled from

    bool operator==(const CreateMeetingUseCaseParams&) const = default;
};

struct GetMeetingsUseCaseParams {
    std::optional<common::DateTime> from;
    std::optional<common::DateTime> to;
    bool unread = false;

    bool operator==(const GetMeetingsUseCaseParams&) const = default;
};

struct RsvpMeetingUseCaseParams {
    QString meetingId;
    QString response;  // "accepted", "tentative", "declined"

    bool operator==(const RsvpMeetingUseCaseParams&) const = default;
};

}  // namespace conversation_domain
