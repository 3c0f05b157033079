#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "common/date_time.h"

// The meetings of the CRM service, as the CRM screens show them.
namespace crm_domain {

struct CrmMeetingUserEntity {
    QString id;    // a number as its decimal text; empty when none
    QString name;  // the name, else the e-mail, else empty
    QString email;

    bool operator==(const CrmMeetingUserEntity&) const = default;
};

// A member of the workspace invited to the meeting.
struct CrmMeetingParticipantEntity {
    CrmMeetingUserEntity user;
    QString response;

    bool operator==(const CrmMeetingParticipantEntity&) const = default;
};

// An outside attendee.
struct CrmMeetingAttendeeEntity {
    QString name;  // the name, else the e-mail, else empty
    QString email;
    std::optional<QString> photoUrl;
    std::optional<qint64> contactId;  // the CRM contact's id
    QString response;

    bool operator==(const CrmMeetingAttendeeEntity&) const = default;
};

struct CrmMeetingEntity {
    qint64 id = 0;
    QString title;
    QString body;
    QString location;
    common::DateTime startsAt;  // local
    common::DateTime endsAt;    // local; the start when none was given
    bool isAllDay = false;
    QString status;
    std::optional<QString> onlineMeetingUrl;
    QList<CrmMeetingAttendeeEntity> attendees;
    QList<CrmMeetingParticipantEntity> participants;
    std::optional<CrmMeetingUserEntity> organizer;
    std::optional<CrmMeetingUserEntity> host;
    QString cancelComment;
    bool canEdit = false;
    bool canCancel = false;

    bool isCanceled() const { return status == QLatin1String("canceled"); }
    bool operator==(const CrmMeetingEntity&) const = default;
};

struct CrmMeetingsPageEntity {
    qint64 count = 0;
    std::optional<qint64> next;
    std::optional<qint64> previous;
    QList<CrmMeetingEntity> meetings;

    bool operator==(const CrmMeetingsPageEntity&) const = default;
};

}  // namespace crm_domain
