#pragma once

#include <optional>
#include <string>

#include <QList>
#include <QString>

#include "common/json.h"
#include "crm_domain/modules/meetings/entities/crm_meeting_entities.h"

// A page of meetings as the CRM service sends it. Read strictly: a meeting
// without a numeric "id", or a key of another JSON kind than its field,
// throws common::TypeError and fails the whole page. The mappings never
// fail; a meeting without a readable start is left out of its page.
namespace crm_data {

struct CrmMeetingUserApiDto {
    common::Json id;  // any value, as it came
    std::optional<QString> name;
    std::optional<QString> email;

    static CrmMeetingUserApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    void writeJson(std::string& out) const;
    crm_domain::CrmMeetingUserEntity toEntity() const;
    bool operator==(const CrmMeetingUserApiDto&) const = default;
    QString toString() const;
};

struct CrmMeetingParticipantApiDto {
    std::optional<CrmMeetingUserApiDto> user;
    std::optional<QString> response;

    static CrmMeetingParticipantApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    void writeJson(std::string& out) const;
    bool operator==(const CrmMeetingParticipantApiDto&) const = default;
    QString toString() const;
};

struct CrmMeetingAttendeeApiDto {
    std::optional<QString> name;
    std::optional<QString> email;
    std::optional<QString> photo;
    std::optional<qint64> contact;
    std::optional<QString> response;

    static CrmMeetingAttendeeApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    void writeJson(std::string& out) const;
    crm_domain::CrmMeetingAttendeeEntity toEntity() const;
    bool operator==(const CrmMeetingAttendeeApiDto&) const = default;
    QString toString() const;
};

struct CrmMeetingApiDto {
    qint64 id = 0;
    std::optional<QString> title;
    std::optional<QString> body;
    std::optional<QString> location;
    std::optional<QString> startsAt;
    std::optional<QString> endsAt;
    std::optional<bool> isAllDay;
    std::optional<QString> status;
    std::optional<bool> isOnlineMeeting;
    std::optional<QString> onlineMeetingUrl;
    std::optional<QList<CrmMeetingAttendeeApiDto>> attendees;
    std::optional<QList<CrmMeetingParticipantApiDto>> participants;
    std::optional<CrmMeetingUserApiDto> organizer;
    std::optional<CrmMeetingUserApiDto> host;
    std::optional<QString> cancelComment;
    std::optional<bool> canEdit;
    std::optional<bool> canCancel;

    static CrmMeetingApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    void writeJson(std::string& out) const;
    // None when the start does not read as a date-time.
    std::optional<crm_domain::CrmMeetingEntity> toEntity() const;
    bool operator==(const CrmMeetingApiDto&) const = default;
    QString toString() const;
};

struct CrmMeetingsPageApiDto {
    std::optional<qint64> count;
    std::optional<qint64> next;
    std::optional<qint64> previous;
    std::optional<QList<CrmMeetingApiDto>> results;

    static CrmMeetingsPageApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    void writeJson(std::string& out) const;
    crm_domain::CrmMeetingsPageEntity toEntity() const;
    bool operator==(const CrmMeetingsPageApiDto&) const = default;
    QString toString() const;
};

size_t qHash(const CrmMeetingUserApiDto& record, size_t seed = 0);
size_t qHash(const CrmMeetingParticipantApiDto& record, size_t seed = 0);
size_t qHash(const CrmMeetingAttendeeApiDto& record, size_t seed = 0);
size_t qHash(const CrmMeetingApiDto& record, size_t seed = 0);
size_t qHash(const CrmMeetingsPageApiDto& record, size_t seed = 0);

}  // namespace crm_data
