/*
 * Converts meetings into calendar entries and carries out the actions of such an entry: answering,
 * loading and joining. Each entry carries its meeting as the payload, which the answer and join
 * actions read back, so an entry with another payload is refused with false. The viewer's id
 * decides the role stored in the entry, and joining later relies on that role to choose between
 * the direct way and the meeting code.
 */
#include "conversation/meetings/meeting_calendar_entries.h"

#include "common/service_locator.h"
#include "conversation/hooks/neighbour_hooks.h"
#include "conversation_domain/usecases/meeting_use_cases.h"

namespace conversation {

using conversation_domain::MeetingEntity;
using conversation_domain::MeetingInvitationEntity;
using shared::CalendarEntryViewItem;
using shared::CalendarGuest;
using shared::CalendarRsvp;

namespace {

// An invitation without a user shows its email as the name and has no photo. Otherwise the display
// name wins, then first and last name; trimming removes the stray space when one of them is empty.
CalendarGuest guestOf(const MeetingInvitationEntity& invitation) {
    if (!invitation.user) return {invitation.email, std::nullopt};
    const auto& user = *invitation.user;
    QString name = user.displayName;
    if (name.isEmpty()) name = (user.firstName + u' ' + user.lastName).trimmed();
    return {name, user.photoUrl};
}

std::optional<CalendarRsvp> answerOf(const std::optional<MeetingInvitationEntity>& invitation) {
    if (!invitation) return std::nullopt;
    // Compares through `calendarRsvpValue`, the same mapping `rsvp` sends with, so reading and
    // writing use the same words. Any other response, such as "none", gives nullopt.
    for (CalendarRsvp answer : {CalendarRsvp::accepted, CalendarRsvp::tentative, CalendarRsvp::declined})
        if (shared::calendarRsvpValue(answer) == invitation->response) return answer;
    return std::nullopt;
}

const MeetingEntity* meetingOf(const CalendarEntryViewItem& entry) {
    // The pointer form of `any_cast` gives null for another payload type instead of throwing. The
    // result points into the entry and is valid only as long as the entry is.
    return std::any_cast<MeetingEntity>(&entry.payload);
}

}  // namespace

QList<CalendarEntryViewItem> MeetingCalendarEntries::calendarEntries(const MeetingEntity& meeting,
                                                                     const std::optional<QString>& ssoId) {
    // Without a viewer id there is neither an own invitation nor an organizer, so the entry asks
    // for no reply and is not a member's.
    const std::optional<MeetingInvitationEntity> mine = ssoId ? meeting.invitationOf(*ssoId) : std::nullopt;
    const bool organizer = ssoId && meeting.createdBy && meeting.createdBy->ssoId == *ssoId;
    QList<CalendarGuest> guests;
    const auto invitations = meeting.guestInvitations();
    for (const MeetingInvitationEntity& invitation : invitations) guests << guestOf(invitation);
    shared::CalendarEntryOptions options;
    // An invited guest with "none" gets both `needsReply` and `canRespond`; after accepting, only
    // `canRespond` stays true, so the answer can still be changed. The organizer gets neither,
    // even with an invitation of their own.
    options.needsReply = !organizer && mine && mine->response == QLatin1String("none");
    options.canRespond = !organizer && mine.has_value();
    options.response = answerOf(mine);
    options.isOrganizer = organizer;
    options.isMember = organizer || mine.has_value();
    const bool joinable = !meeting.conversationId.value_or(QString()).isEmpty() || !meeting.code.isEmpty();

    QList<CalendarEntryViewItem> entries;
    // A meeting with several times gives one entry for each. The start time is part of the id,
    // since the meeting id alone would be the same for all of them.
    for (const auto& occurrence : meeting.times()) {
        entries << CalendarEntryViewItem(
            QStringLiteral("meeting:") + meeting.id + u':' + occurrence.startsAt.toIso8601String(), meeting.title,
            occurrence.startsAt.toLocal().toQDateTime(), occurrence.endsAt.toLocal().toQDateTime(),
            shared::CalendarSource::work, int(invitations.size()), guests, joinable,
            int(meeting.reminderMinutes.value_or(0)), meeting, options);
    }
    return entries;
}

std::optional<CalendarEntryViewItem> MeetingCalendarEntries::nextCalendarEntry(const MeetingEntity& meeting,
                                                                               const std::optional<QString>& ssoId) {
    const QList<CalendarEntryViewItem> entries = calendarEntries(meeting, ssoId);
    if (entries.isEmpty()) return std::nullopt;
    const QDateTime now = QDateTime::currentDateTime();
    // The end decides, so a running meeting still counts as next: at 10:30, among 9–10, 10–11 and
    // 11–12, the second is returned. An entry without an end is judged by its start. When all are
    // over, the last one is returned.
    for (const CalendarEntryViewItem& entry : entries)
        if (entry.endsAt.value_or(entry.startsAt) > now) return entry;
    return entries.last();
}

// The entry is taken by value because `meeting` points into it and must stay valid while the
// coroutine is suspended.
QCoro::Task<bool> CalendarEntryMeeting::rsvp(CalendarEntryViewItem entry, CalendarRsvp answer) {
    const MeetingEntity* meeting = meetingOf(entry);
    if (!meeting) co_return false;
    auto useCase = common::ServiceLocator::instance().get<conversation_domain::RsvpMeetingUseCase>();
    const auto result = co_await useCase->call({meeting->id, shared::calendarRsvpValue(answer)});
    co_return result.isRight();
}

std::function<QCoro::Task<bool>(CalendarRsvp)> CalendarEntryMeeting::rsvpCallback(const CalendarEntryViewItem& entry) {
    // The callback keeps its own copy of the entry, and `rsvp` copies it again, so a running
    // answer does not depend on the callback still existing.
    return [entry](CalendarRsvp answer) { return rsvp(entry, answer); };
}

QCoro::Task<std::optional<MeetingEntity>> CalendarEntryMeeting::loadMeeting(QString meetingId) {
    auto useCase = common::ServiceLocator::instance().get<conversation_domain::GetMeetingUseCase>();
    const auto result = co_await useCase->call(meetingId);
    if (result.isLeft()) co_return std::nullopt;
    co_return result.right();
}

// A member whose meeting has a conversation goes straight to the call page. Everyone else enters
// with the code first, and without a code the join fails.
QCoro::Task<bool> CalendarEntryMeeting::joinMeeting(CalendarEntryViewItem entry) {
    const MeetingEntity* found = meetingOf(entry);
    if (!found) co_return false;
    MeetingEntity meeting = *found;
    if (!entry.isMember || meeting.conversationId.value_or(QString()).isEmpty()) {
        if (meeting.code.isEmpty()) co_return false;
        auto enter = common::ServiceLocator::instance().get<conversation_domain::EnterMeetingUseCase>();
        const auto entered = co_await enter->call(meeting.code);
        if (entered.isLeft()) co_return false;
        // The entered meeting replaces the copy from the entry, so the conversation id and title
        // below come from the fresh answer.
        meeting = entered.right();
    }
    const QString conversationId = meeting.conversationId.value_or(QString());
    if (conversationId.isEmpty()) co_return false;
    co_return CallsAppRouter::openCallPage(conversationId, meeting.title, true);
}

}  // namespace conversation
