/*
 * Converts calendar meetings of the service, with their people, into domain entities. The fieldsOf
 * templates give the wire keys, and toEntity then works inwards from the page to the meeting and
 * on to its attendees, participants, organizer and host. Two small helpers decide what a missing
 * or empty text becomes. A meeting without a usable start is left out, so a page may hold fewer
 * meetings than the results it was given.
 */
#include "crm_data/models/crm_meeting_api_dto.h"

#include "crm_data/crm_values.h"
#include "record_reader.h"

namespace crm_data {

using common::Json;
using namespace crm_domain;

namespace {

QString orEmpty(const std::optional<QString>& text) { return text.value_or(QString()); }

// The first of the texts that is not empty; else the empty text.
QString firstGiven(const std::optional<QString>& a, const std::optional<QString>& b) {
    // The second text is not checked in the same way: it may itself be empty or missing, and the
    // answer is then the empty text.
    if (a && !a->isEmpty()) return *a;
    return orEmpty(b);
}

}  // namespace

template <class Out>
void fieldsOf(const CrmMeetingUserApiDto& r, Out& out) {
    out.field("id", "id", r.id);
    out.field("name", "name", r.name);
    out.field("email", "email", r.email);
}

template <class Out>
void fieldsOf(const CrmMeetingParticipantApiDto& r, Out& out) {
    out.field("user", "user", r.user);
    out.field("response", "response", r.response);
}

template <class Out>
void fieldsOf(const CrmMeetingAttendeeApiDto& r, Out& out) {
    out.field("name", "name", r.name);
    out.field("email", "email", r.email);
    out.field("photo", "photo", r.photo);
    out.field("contact", "contact", r.contact);
    out.field("response", "response", r.response);
}

template <class Out>
void fieldsOf(const CrmMeetingApiDto& r, Out& out) {
    out.field("id", "id", r.id);
    out.field("title", "title", r.title);
    out.field("body", "body", r.body);
    out.field("location", "location", r.location);
    out.field("startsAt", "starts_at", r.startsAt);
    out.field("endsAt", "ends_at", r.endsAt);
    out.field("isAllDay", "is_all_day", r.isAllDay);
    out.field("status", "status", r.status);
    out.field("isOnlineMeeting", "is_online_meeting", r.isOnlineMeeting);
    out.field("onlineMeetingUrl", "online_meeting_url", r.onlineMeetingUrl);
    out.field("attendees", "attendees", r.attendees);
    out.field("participants", "participants", r.participants);
    out.field("organizer", "organizer", r.organizer);
    out.field("host", "host", r.host);
    out.field("cancelComment", "cancel_comment", r.cancelComment);
    out.field("canEdit", "can_edit", r.canEdit);
    out.field("canCancel", "can_cancel", r.canCancel);
}

template <class Out>
void fieldsOf(const CrmMeetingsPageApiDto& r, Out& out) {
    out.field("count", "count", r.count);
    out.field("next", "next", r.next);
    out.field("previous", "previous", r.previous);
    out.field("results", "results", r.results);
}

CRM_WIRE_RECORD(CrmMeetingUserApiDto, "meeting user")
CRM_WIRE_RECORD(CrmMeetingParticipantApiDto, "meeting participant")
CRM_WIRE_RECORD(CrmMeetingAttendeeApiDto, "meeting attendee")
CRM_WIRE_RECORD(CrmMeetingApiDto, "meeting")
CRM_WIRE_RECORD(CrmMeetingsPageApiDto, "meetings page")

CrmMeetingUserEntity CrmMeetingUserApiDto::toEntity() const {
    // The email stands in for a missing or empty name, so a person with just an email is still
    // shown by something. The id is raw JSON, and null becomes the empty text.
    return {id.is_null() ? QString() : valueText(id), firstGiven(name, email), orEmpty(email)};
}

CrmMeetingAttendeeEntity CrmMeetingAttendeeApiDto::toEntity() const {
    // An empty photo becomes none, while name, email and response become empty texts when missing.
    return {firstGiven(name, email), orEmpty(email), photo && !photo->isEmpty() ? photo : std::nullopt, contact,
            orEmpty(response)};
}

std::optional<CrmMeetingEntity> CrmMeetingApiDto::toEntity() const {
    const auto start = taskDate(startsAt);
    // The start is required: the end below falls back to it, and the page skips a meeting that has
    // none.
    if (!start) return std::nullopt;
    CrmMeetingEntity e;
    e.id = id;
    e.title = orEmpty(title);
    e.body = orEmpty(body);
    e.location = orEmpty(location);
    e.startsAt = *start;
    // A missing or unreadable end takes the start, which makes a meeting of zero length: one from
    // 10:00 without an end also ends at 10:00.
    e.endsAt = taskDate(endsAt).value_or(*start);
    e.isAllDay = isAllDay.value_or(false);
    e.status = orEmpty(status);
    // The address is passed on when the meeting is flagged as online and the address is not empty.
    // With the flag missing or false, an address that did come is held back.
    if (isOnlineMeeting.value_or(false) && onlineMeetingUrl && !onlineMeetingUrl->isEmpty())
        e.onlineMeetingUrl = onlineMeetingUrl;
    if (attendees) {
        e.attendees.reserve(attendees->size());
        for (const auto& a : *attendees) e.attendees.append(a.toEntity());
    }
    if (participants) {
        e.participants.reserve(participants->size());
        // A participant without a user has nobody to show and is skipped, so the list may end up
        // shorter than reserved. Attendees carry their own name and email and are all kept.
        for (const auto& p : *participants)
            if (p.user) e.participants.append({p.user->toEntity(), orEmpty(p.response)});
    }
    if (organizer) e.organizer = organizer->toEntity();
    if (host) e.host = host->toEntity();
    e.cancelComment = orEmpty(cancelComment);
    // Both rights default to no when the service does not state them.
    e.canEdit = canEdit.value_or(false);
    e.canCancel = canCancel.value_or(false);
    return e;
}

CrmMeetingsPageEntity CrmMeetingsPageApiDto::toEntity() const {
    // The count is the service's own figure, or 0 when missing. It is not adjusted for meetings
    // dropped below: a count of 5 stays 5 even if one of five results has no start.
    CrmMeetingsPageEntity page{count.value_or(0), next, previous, {}};
    if (!results) return page;
    page.meetings.reserve(results->size());
    for (const auto& m : *results)
        if (auto meeting = m.toEntity()) page.meetings.append(*std::move(meeting));
    return page;
}

}  // namespace crm_data
