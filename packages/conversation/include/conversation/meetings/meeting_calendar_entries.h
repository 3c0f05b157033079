#pragma once

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>

#include "conversation_domain/entities/meeting_entity.h"
#include "shared/calendar/calendar_entry_view_item.h"

// A scheduled chat meeting as calendar entries, the same in a chat's meeting
// card and in the workspace calendar: one entry per occurrence, answering
// the invitation and joining the meeting's call. The entry keeps its
// MeetingEntity as its payload.
namespace conversation {

struct MeetingCalendarEntries {
    // One entry per occurrence, in order; `ssoId` is the signed-in user's.
    static QList<shared::CalendarEntryViewItem> calendarEntries(const conversation_domain::MeetingEntity& meeting,
                                                                const std::optional<QString>& ssoId);
    // The first entry that has not ended yet, else the last one; none without entries.
    static std::optional<shared::CalendarEntryViewItem> nextCalendarEntry(
        const conversation_domain::MeetingEntity& meeting, const std::optional<QString>& ssoId);
};

struct CalendarEntryMeeting {
    // Stores the answer (RsvpMeetingUseCase); true when it was stored. False
    // at once for an entry that is not a meeting's.
    static QCoro::Task<bool> rsvp(shared::CalendarEntryViewItem entry, shared::CalendarRsvp answer);
    // The entry's `rsvp` bound to it, for the calendar's answer buttons.
    static std::function<QCoro::Task<bool>(shared::CalendarRsvp)> rsvpCallback(
        const shared::CalendarEntryViewItem& entry);
    // Opens the meeting's call with video, entering the meeting by its code
    // first when the user is no member or it has no conversation; true when
    // the call page was opened.
    static QCoro::Task<bool> joinMeeting(shared::CalendarEntryViewItem entry);
    // The meeting as the meeting service has it now (GetMeetingUseCase); none when it cannot be had.
    static QCoro::Task<std::optional<conversation_domain::MeetingEntity>> loadMeeting(QString meetingId);
};

}  // namespace conversation
