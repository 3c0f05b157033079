/*
 * Reads meeting JSON into records whose fields are mostly optional, then maps those records to
 * domain entities. fromJson checks that it has an object and leaves the time values as text;
 * toEntity parses them, chooses the defaults and gives no meeting when the start is unusable. A
 * meeting nests users, invitations and occurrences, so its fromJson and toEntity work through
 * those records too. The fieldsOf templates feed the macros at the end, so a new field belongs in
 * the reading, the field list and, if the domain needs it, the entity mapping.
 */
#include "conversation_data/models/meeting_api_dto.h"

#include <algorithm>

#include "conversation_data/models/chat_mapping.h"
#include "models/wire_json.h"

namespace conversation_data {

using common::Json;
namespace json = common::json;
using namespace conversation_domain;

// The values are matched by position, not by name. Most are optional strings, so two swapped lines
// would still compile and would put, say, the last name where the first name belongs.
MeetingUserApiDto MeetingUserApiDto::fromJson(const Json& j) {
    json::expectObject(j, "meeting user");
    return {json::optString(j, "sso_id"),           json::optString(j, "email"),
            json::optString(j, "first_name"),       json::optString(j, "last_name"),
            json::optString(j, "display_name"),     json::optString(j, "position"),
            photoUrlFromJson(json::at(j, "photo")), json::optBool(j, "is_active")};
}

// Each entry pairs the member's name with its wire key and value. The keys have to match those
// that fromJson reads; photoUrl goes under "photo", not "photo_url".
template <class Out>
void fieldsOf(const MeetingUserApiDto& r, Out& out) {
    out.field("ssoId", "sso_id", r.ssoId);
    out.field("email", "email", r.email);
    out.field("firstName", "first_name", r.firstName);
    out.field("lastName", "last_name", r.lastName);
    out.field("displayName", "display_name", r.displayName);
    out.field("position", "position", r.position);
    out.field("photoUrl", "photo", r.photoUrl);
    out.field("isActive", "is_active", r.isActive);
}

// Missing texts become empty and a missing is_active counts as inactive, while position and
// photoUrl are handed on as optionals, so their absence stays visible to the domain.
MeetingUserEntity MeetingUserApiDto::toEntity() const {
    return {ssoId.value_or(QString()),
            email.value_or(QString()),
            firstName.value_or(QString()),
            lastName.value_or(QString()),
            displayName.value_or(QString()),
            position,
            photoUrl,
            isActive.value_or(false)};
}

// The id is read as a required string; the user and the remaining texts may be absent.
MeetingInvitationApiDto MeetingInvitationApiDto::fromJson(const Json& j) {
    json::expectObject(j, "meeting invitation");
    return {json::requireString(j, "id"),      wire::optRecord<MeetingUserApiDto>(j, "user"),
            json::optString(j, "email"),       json::optString(j, "channel"),
            json::optString(j, "delivery"),    json::optString(j, "response"),
            json::optString(j, "responded_at")};
}

template <class Out>
void fieldsOf(const MeetingInvitationApiDto& r, Out& out) {
    out.field("id", "id", r.id);
    out.field("user", "user", r.user);
    out.field("email", "email", r.email);
    out.field("channel", "channel", r.channel);
    out.field("delivery", "delivery", r.delivery);
    out.field("response", "response", r.response);
    out.field("respondedAt", "responded_at", r.respondedAt);
}

MeetingInvitationEntity MeetingInvitationApiDto::toEntity() const {
    MeetingInvitationEntity e;
    e.id = id;
    // Without a user record e.user keeps its default value, and the invitation's own email below
    // is still filled.
    if (user) e.user = user->toEntity();
    e.email = email.value_or(QString());
    e.channel = channel.value_or(QString());
    e.delivery = delivery.value_or(QString());
    // An absent response and an explicit "none" look the same from here on.
    e.response = response.value_or(QStringLiteral("none"));
    e.respondedAt = parseLocalDateTime(respondedAt);
    return e;
}

MeetingOccurrenceApiDto MeetingOccurrenceApiDto::fromJson(const Json& j) {
    json::expectObject(j, "meeting occurrence");
    // Both ends are optional at this stage. MeetingApiDto::toEntity decides which occurrences are
    // usable, since it also knows the duration needed to fill in a missing end.
    return {json::optString(j, "starts_at"), json::optString(j, "ends_at")};
}

template <class Out>
void fieldsOf(const MeetingOccurrenceApiDto& r, Out& out) {
    out.field("startsAt", "starts_at", r.startsAt);
    out.field("endsAt", "ends_at", r.endsAt);
}

MeetingApiDto MeetingApiDto::fromJson(const Json& j) {
    json::expectObject(j, "meeting");
    // Filled member by member, so unlike the positional returns above the order of these lines
    // carries no meaning.
    MeetingApiDto r;
    r.id = json::requireString(j, "id");
    r.conversationId = json::optString(j, "conversation_id");
    r.code = json::optString(j, "code");
    r.path = json::optString(j, "path");
    r.title = json::optString(j, "title");
    r.startsAt = json::optString(j, "starts_at");
    r.nextStartsAt = json::optString(j, "next_starts_at");
    r.durationMinutes = json::optInt(j, "duration_minutes");
    r.timezone = json::optString(j, "timezone");
    r.repeat = json::optString(j, "repeat");
    r.reminderMinutes = json::optInt(j, "reminder_minutes");
    r.remindGuests = json::optBool(j, "remind_guests");
    r.source = json::optString(j, "source");
    r.calendarProvider = json::optString(j, "calendar_provider");
    r.guestsAllowed = json::optBool(j, "guests_allowed");
    r.createdBy = wire::optRecord<MeetingUserApiDto>(j, "created_by");
    r.createdAt = json::optString(j, "created_at");
    // The record keeps a missing list apart from an empty one; toEntity treats both as no entries.
    r.invitations = wire::optRecordList<MeetingInvitationApiDto>(j, "invitations");
    r.occurrences = wire::optRecordList<MeetingOccurrenceApiDto>(j, "occurrences");
    r.unreadCount = json::optInt(j, "unread_count");
    return r;
}

template <class Out>
void fieldsOf(const MeetingApiDto& r, Out& out) {
    out.field("id", "id", r.id);
    out.field("conversationId", "conversation_id", r.conversationId);
    out.field("code", "code", r.code);
    out.field("path", "path", r.path);
    out.field("title", "title", r.title);
    out.field("startsAt", "starts_at", r.startsAt);
    out.field("nextStartsAt", "next_starts_at", r.nextStartsAt);
    out.field("durationMinutes", "duration_minutes", r.durationMinutes);
    out.field("timezone", "timezone", r.timezone);
    out.field("repeat", "repeat", r.repeat);
    out.field("reminderMinutes", "reminder_minutes", r.reminderMinutes);
    out.field("remindGuests", "remind_guests", r.remindGuests);
    out.field("source", "source", r.source);
    out.field("calendarProvider", "calendar_provider", r.calendarProvider);
    out.field("guestsAllowed", "guests_allowed", r.guestsAllowed);
    out.field("createdBy", "created_by", r.createdBy);
    out.field("createdAt", "created_at", r.createdAt);
    out.field("invitations", "invitations", r.invitations);
    out.field("occurrences", "occurrences", r.occurrences);
    out.field("unreadCount", "unread_count", r.unreadCount);
}

// Gives no entity when starts_at is absent or cannot be parsed, so callers have to handle an empty
// result. The remaining fields have defaults or stay optional and do not stop the mapping.
std::optional<MeetingEntity> MeetingApiDto::toEntity() const {
    const std::optional<common::DateTime> start = parseLocalDateTime(startsAt);
    if (!start) return std::nullopt;
    MeetingEntity e;
    e.id = id;
    e.conversationId = conversationId;
    e.code = code.value_or(QString());
    e.path = path.value_or(QString());
    e.title = title.value_or(QString());
    e.startsAt = *start;
    e.nextStartsAt = parseLocalDateTime(nextStartsAt);
    // Has to be set before the occurrences are mapped, because it supplies the end of those that
    // carry none.
    e.durationMinutes = durationMinutes.value_or(0);
    e.timezone = timezone;
    e.repeat = repeat.value_or(QStringLiteral("none"));
    e.reminderMinutes = reminderMinutes;
    e.remindGuests = remindGuests.value_or(false);
    e.source = source.value_or(QString());
    e.calendarProvider = calendarProvider.value_or(QString());
    e.guestsAllowed = guestsAllowed.value_or(false);
    if (createdBy) e.createdBy = createdBy->toEntity();
    e.createdAt = parseLocalDateTime(createdAt);
    // value_or returns the list by value, and the range-for keeps that temporary alive for the
    // whole loop. An absent list becomes an empty one, so the loop does nothing.
    for (const MeetingInvitationApiDto& invitation : invitations.value_or(QList<MeetingInvitationApiDto>()))
        e.invitations.append(invitation.toEntity());
    for (const MeetingOccurrenceApiDto& occurrence : occurrences.value_or(QList<MeetingOccurrenceApiDto>())) {
        const auto occursAt = parseLocalDateTime(occurrence.startsAt);
        // An occurrence without a readable start is left out, and the rest of the meeting is kept.
        if (!occursAt) continue;
        const auto endsAt = parseLocalDateTime(occurrence.endsAt);
        // A missing or unreadable end is worked out from the meeting's duration in minutes: a
        // start at 10:00 with 45 minutes adds 45 * 60 = 2700 seconds and ends at 10:45. With no
        // duration either, the end equals the start.
        e.occurrences.append({*occursAt, endsAt ? *endsAt : occursAt->addSeconds(e.durationMinutes * 60)});
    }
    // The entity promises ascending starts whatever the order on the wire. std::sort is not
    // stable, so occurrences with the same start may come out in either order.
    std::sort(e.occurrences.begin(), e.occurrences.end(),
              [](const auto& a, const auto& b) { return a.startsAt.isBefore(b.startsAt); });
    e.unreadCount = unreadCount.value_or(0);
    return e;
}

// Writers, text forms and hashes, from the field lists above.
WIRE_RECORD_WRITTEN_AS_TEXT(MeetingUserApiDto)
WIRE_RECORD_WRITTEN_AS_TEXT(MeetingInvitationApiDto)
WIRE_RECORD_WRITTEN_AS_TEXT(MeetingOccurrenceApiDto)
WIRE_RECORD_WRITTEN_AS_TEXT(MeetingApiDto)

}  // namespace conversation_data
