/*
 * Feeds the calendar with the chat service's meetings and handles answering, creating and looking
 * up colleagues to invite. Use cases run as coroutines through guardedCall, and a Left result
 * means the call failed. Loading is tied to the user's chat app: a change in the application list
 * triggers a reload, which either fetches the meetings or clears them. Methods that touch the
 * controller after a suspension first check a guard, because it may have been destroyed meanwhile.
 */
#include "presentation/calendar/calendar_controller.h"

#include "common/date_time.h"
#include "common/detach.h"
#include "common/guard.h"
#include "conversation/meetings/meeting_calendar_entries.h"
#include "conversation_domain/usecases/conversation_command_use_cases.h"
#include "conversation_domain/usecases/get_users_use_case.h"
#include "conversation_domain/usecases/meeting_use_cases.h"
#include "presentation/startup/current_user_controller.h"
#include "shared/framework/controller.h"
#include "tasks/guarded_call.h"

namespace presentation {

using conversation_domain::CreateMeetingUseCase;
using conversation_domain::GetMeetingsUseCase;
using conversation_domain::GetUsersUseCase;
using conversation_domain::MeetingEntity;
using conversation_domain::UserEntity;
using shared::CalendarEntries;
using tasks_detail::guardedCall;

// A missing controller, a missing user and an empty id all become nullopt, so callers have a
// single case for "not known".
std::optional<QString> CalendarController::currentSsoId() {
    if (!shared::Controllers::isRegistered<CurrentUserController>()) return std::nullopt;
    const auto& user = shared::Controllers::find<CurrentUserController>().currentUser();
    if (!user || !user->ssoId || user->ssoId->isEmpty()) return std::nullopt;
    return user->ssoId;
}

// With no registered user controller the answer is false, and the && keeps find from being called
// in that case.
bool CalendarController::hasChatApp() {
    return shared::Controllers::isRegistered<CurrentUserController>() &&
           shared::Controllers::find<CurrentUserController>().hasChatApp();
}

void CalendarController::onInit() {
    CalendarBaseController::onInit();
    if (shared::Controllers::isRegistered<CurrentUserController>()) {
        // The application list can change after this controller starts, so meetings appear or
        // vanish with the chat app without a restart.
        m_appsWorker = shared::ever<QList<super_domain::ApplicationEntity>>(
            shared::Controllers::find<CurrentUserController>().applications,
            [this](const QList<super_domain::ApplicationEntity>&) {
                common::detach(loadEvents(), QStringLiteral("loading the meetings"));
            },
            this);
    }
}

void CalendarController::onClose() {
    // Disposed before the base class closes, so that a late application change can't start another
    // load during shutdown.
    m_appsWorker.dispose();
    CalendarBaseController::onClose();
}

QCoro::Task<> CalendarController::loadEvents() {
    if (!hasChatApp()) {
        // Without this, meetings loaded earlier would stay visible after the chat app is taken
        // away.
        clearEvents();
        co_return;
    }
    // The qualified name is required: a plain loadEvents() would call this method again without
    // end.
    co_await CalendarBaseController::loadEvents();
}

// Returns nullopt on failure and an empty list when the range simply holds no meetings. The bounds
// are converted to UTC before the request.
QCoro::Task<std::optional<CalendarEntries>> CalendarController::fetchEvents(QDateTime from, QDateTime to) {
    auto alive = common::guard(this);
    conversation_domain::GetMeetingsUseCaseParams params;
    params.from = common::DateTime::fromQDateTime(from).toUtc();
    params.to = common::DateTime::fromQDateTime(to).toUtc();
    const auto result = co_await guardedCall<QList<MeetingEntity>>(
        [this, params] { return getUseCase<GetMeetingsUseCase>()->call(params); });
    // The guard is tested before the loop because fromMeeting is a member call.
    if (!alive || result.isLeft()) co_return std::nullopt;
    CalendarEntries entries;
    for (const MeetingEntity& meeting : result.right()) entries += fromMeeting(meeting);
    co_return entries;
}

CalendarEntries CalendarController::fromMeeting(const MeetingEntity& meeting) const {
    return conversation::MeetingCalendarEntries::calendarEntries(meeting, currentSsoId());
}

// The entry is taken by value so that it lives in the coroutine frame. The reload is detached, so
// the caller gets the answer without waiting for it.
QCoro::Task<bool> CalendarController::rsvp(shared::CalendarEntryViewItem entry, shared::CalendarRsvp answer) {
    auto alive = common::guard(this);
    const bool stored = co_await conversation::CalendarEntryMeeting::rsvp(std::move(entry), answer);
    if (stored && alive) common::detach(loadEvents(), QStringLiteral("reloading the meetings"));
    co_return stored;
}

QCoro::Task<common::Result<MeetingEntity>> CalendarController::createMeeting(
    conversation_domain::CreateMeetingUseCaseParams params) {
    auto alive = common::guard(this);
    auto result = co_await guardedCall<MeetingEntity>(
        [this, params = std::move(params)] { return getUseCase<CreateMeetingUseCase>()->call(params); });
    if (alive && result.isRight()) {
        const MeetingEntity& meeting = result.right();
        // Here entries is the controller's own collection, so the new meeting shows at once. A
        // repeating one also triggers a full reload.
        entries.addAll(fromMeeting(meeting));
        if (meeting.repeats()) common::detach(loadEvents(), QStringLiteral("reloading the meetings"));
    }
    co_return result;
}

QCoro::Task<QList<UserEntity>> CalendarController::searchColleagues(QString query) {
    auto alive = common::guard(this);
    // Read before the first suspension, so the loop below needs nothing from the controller.
    const std::optional<QString> me = currentSsoId();
    const QString trimmed = query.trimmed();
    conversation_domain::GetUsersUseCaseParams params;
    // A blank query leaves search unset, and "  an " is sent as "an".
    if (!trimmed.isEmpty()) params.search = trimmed;
    const auto result = co_await guardedCall<conversation_domain::UsersPageEntity>(
        [this, params] { return getUseCase<GetUsersUseCase>()->call(params); });
    QList<UserEntity> users;
    // A failed lookup looks the same to the caller as one with no matches.
    if (!alive || result.isLeft()) co_return users;
    for (const UserEntity& user : result.right().users) {
        // Filtering happens after the page arrives, so the list can be shorter than the page.
        if (!user.isActive || user.archived || !user.ssoId || user.ssoId->isEmpty()) continue;
        if (me && *user.ssoId == *me) continue;
        users.append(user);
    }
    co_return users;
}

// Having no chat app counts as success with an empty list, and no request is made.
QCoro::Task<common::Result<QList<MeetingEntity>>> CalendarController::unreadMeetings() {
    if (!hasChatApp()) co_return QList<MeetingEntity>{};
    conversation_domain::GetMeetingsUseCaseParams params;
    params.unread = true;
    co_return co_await guardedCall<QList<MeetingEntity>>(
        [this, params] { return getUseCase<GetMeetingsUseCase>()->call(params); });
}

// Wraps the single id in a one-element list for the bulk use case; a failure is passed back in the
// result.
QCoro::Task<common::Result<common::Unit>> CalendarController::markConversationRead(QString conversationId) {
    conversation_domain::MarkAllConversationsReadUseCaseParams params;
    params.conversationIds = {conversationId};
    co_return co_await guardedCall<common::Unit>(
        [this, params] { return getUseCase<conversation_domain::MarkAllConversationsReadUseCase>()->call(params); });
}

}  // namespace presentation
