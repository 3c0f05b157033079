#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>

#include "common/result.h"
#include "conversation_domain/entities/meeting_entity.h"
#include "conversation_domain/entities/user_entity.h"
#include "conversation_domain/usecases/meeting_use_case_params.h"
#include "shared/calendar/calendar_base_controller.h"
#include "shared/framework/workers.h"

namespace presentation {

// The workspace's meetings calendar: the meetings of the chat service as
// calendar entries, reloaded when the user's applications change, with
// answers to invitations, new meetings and the colleague search of the
// new-meeting sheet. Failures are returned to the caller, never shown here.
class CalendarController : public shared::CalendarBaseController {
    Q_OBJECT
public:
    static constexpr const char* kMobileTag = "mobile_calendar";

    void onInit() override;
    void onClose() override;

    // Loads the cursor's window, or empties the calendar without a request
    // when the user has no chat application.
    QCoro::Task<> loadEvents() override;
    QCoro::Task<std::optional<shared::CalendarEntries>> fetchEvents(QDateTime from, QDateTime to) override;

    // Stores the answer; on success the window is reloaded (not awaited).
    QCoro::Task<bool> rsvp(shared::CalendarEntryViewItem entry, shared::CalendarRsvp answer);
    // Creates the meeting and shows its entries at once; a repeating one
    // also reloads the window, whose answer then replaces them.
    QCoro::Task<common::Result<conversation_domain::MeetingEntity>> createMeeting(
        conversation_domain::CreateMeetingUseCaseParams params);
    // The first page of the organisation's users matching `query` that can
    // be invited: active, not archived, with an SSO id, not the user.
    QCoro::Task<QList<conversation_domain::UserEntity>> searchColleagues(QString query);
    // The meetings whose conversations have unread messages; an empty list
    // without a request when the user has no chat application.
    QCoro::Task<common::Result<QList<conversation_domain::MeetingEntity>>> unreadMeetings();
    // Marks the conversation of a meeting read.
    QCoro::Task<common::Result<common::Unit>> markConversationRead(QString conversationId);

    shared::CalendarEntries fromMeeting(const conversation_domain::MeetingEntity& meeting) const;

    // The signed-in user's SSO id, none when nobody is signed in.
    static std::optional<QString> currentSsoId();
    static bool hasChatApp();

private:
    shared::Worker m_appsWorker;
};

}  // namespace presentation
