#pragma once

#include <optional>

#include <QTimeZone>
#include <QUrl>

#include "crm_domain/modules/meetings/entities/crm_meeting_entities.h"
#include "crm_domain/modules/meetings/usecases/get_crm_meetings_use_case.h"
#include "shared/calendar/calendar_base_controller.h"

namespace crm {

// The meetings calendar's controller: the shared calendar, fed with the
// organisation's CRM meetings. It keeps no state of its own.
class CrmCalendarController : public shared::CalendarBaseController {
    Q_OBJECT
public:
    using CalendarBaseController::CalendarBaseController;

    // Everyone's meetings of the 42 days from `from` (the day before `to`
    // is the last one asked for); none when the service refused.
    QCoro::Task<std::optional<shared::CalendarEntries>> fetchEvents(QDateTime from, QDateTime to) override;

    // The service's question for the window [from, to): both ends as
    // inclusive days, no owner.
    static crm_domain::GetCrmMeetingsUseCaseParams queryOf(const QDateTime& from, const QDateTime& to);
    // The calendar entry of a meeting, its times in `zone` (the system's by
    // default); the meeting rides along as its payload.
    static shared::CalendarEntryViewItem entryOf(const crm_domain::CrmMeetingEntity& meeting,
                                                 const QTimeZone& zone = QTimeZone::systemTimeZone());
    // The entries of a reply, in its order.
    static shared::CalendarEntries entriesOf(const QList<crm_domain::CrmMeetingEntity>& meetings);
    // The meeting's online address when the desktop may open it as a web
    // page (http or https); none for any other address.
    static std::optional<QUrl> joinAddress(const crm_domain::CrmMeetingEntity& meeting);
    // The meeting an entry was made from, when it was made from one.
    static const crm_domain::CrmMeetingEntity* meetingOf(const shared::CalendarEntryViewItem& entry);
};

}  // namespace crm
