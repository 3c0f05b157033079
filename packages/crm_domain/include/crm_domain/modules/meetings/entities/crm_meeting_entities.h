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
    QString toString() const;
};

// A member of the workspace invited to the meeting.
struct CrmMeetingParticipantEntity {
    CrmMeetingUserEntity user;
    QString response;

    bool operator==(const CrmMeetingParticipantEntity&) const = default;
    QString toString() const;
};

// An outside attendee.
struct CrmMeetingAttendeeEntity {
    QString name;  // the name, else the e-mail, else empty
    QString email;
    std::optional<QString> photoUrl;
    std::optional<qint64> contactId;  // the CRM contact's id
    QString response;

    bool operator==(const CrmMeetingAttendeeEntity&) const = default;
    QString toString() const;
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
    QString toString() const;
};

struct CrmMeetingsPageEntity {
    qint64 count = 0;
    std::optional<qint64> next;
    std::optional<qint64> previous;
    QList<CrmMeetingEntity> meetings;

    bool operator==(const CrmMeetingsPageEntity&) const = default;
    QString toString() const;
};

size_t qHash(const CrmMeetingUserEntity& record, size_t seed = 0);
size_t qHash(const CrmMeetingParticipantEntity& record, size_t seed = 0);
size_t qHash(const CrmMeetingAttendeeEntity& record, size_t seed = 0);
size_t qHash(const CrmMeetingEntity& record, size_t seed = 0);
size_t qHash(const CrmMeetingsPageEntity& record, size_t seed = 0);

}  // namespace crm_domain
