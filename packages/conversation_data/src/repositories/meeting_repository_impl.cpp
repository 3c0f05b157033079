/*
 * Creates, lists, fetches and joins meetings and answers their invitations through m_api, with
 * each call in common::guarded. Answers arrive as DTOs whose conversion yields nothing when the
 * start is unusable. Operations that return one meeting pass through meetingOrFail and treat that
 * as an error, while the list drops such entries. Times leave as UTC text, and Qt strings are
 * converted to std::string before they enter a JSON body.
 */
#include "conversation_data/repositories/meeting_repository_impl.h"

#include <stdexcept>

#include "common/repository_guard.h"

namespace conversation_data {

using common::Json;
using common::Result;
using conversation_domain::CreateMeetingUseCaseParams;
using conversation_domain::MeetingEntity;

namespace {

// A meeting from an answer; one without a usable start fails with `noStart`.
MeetingEntity meetingOrFail(const MeetingApiDto& answer, const char* noStart) {
    std::optional<MeetingEntity> meeting = answer.toEntity();
    if (!meeting) throw std::runtime_error(noStart);
    // The explicit move is needed because *meeting is an lvalue inside the optional and would
    // otherwise be copied.
    return std::move(*meeting);
}

QString utcText(const common::DateTime& moment) { return moment.toUtc().toIso8601String(); }

Json textList(const QList<QString>& values) {
    // An explicit array keeps an empty list as [] in the body instead of null.
    Json list = Json::array();
    for (const QString& value : values) list.push_back(value.toStdString());
    return list;
}

}  // namespace

Json MeetingRepositoryImpl::createMeetingBody(const CreateMeetingUseCaseParams& p) {
    // Each inner pair starts with a string, so the whole list becomes a JSON object. All keys are
    // always present: without a conversation, conversation_id is null, and empty member or guest
    // lists are sent as [].
    return {{"title", p.title.toStdString()},
            {"starts_at", utcText(p.startsAt).toStdString()},
            {"duration_minutes", p.durationMinutes},
            {"timezone", p.timezone.toStdString()},
            {"repeat", p.repeat.toStdString()},
            {"reminder_minutes", p.reminderMinutes},
            {"remind_guests", p.remindGuests},
            {"member_sso_ids", textList(p.memberSsoIds)},
            {"guest_emails", textList(p.guestEmails)},
            {"conversation_id", p.conversationId ? Json(p.conversationId->toStdString()) : Json(nullptr)},
            {"source", "quorvel"}};
}

QCoro::Task<Result<MeetingEntity>> MeetingRepositoryImpl::createMeeting(CreateMeetingUseCaseParams params) {
    // The body is built while the lambda is created, so the coroutine carries the finished JSON
    // and no longer needs params.
    return common::guarded<MeetingEntity>(
        {}, [api = m_api, body = createMeetingBody(params)]() -> QCoro::Task<MeetingEntity> {
            const MeetingApiDto answer = co_await api->createMeeting(body);
            co_return meetingOrFail(answer, "The created meeting has no start");
        });
}

QCoro::Task<Result<QList<MeetingEntity>>> MeetingRepositoryImpl::getMeetings(std::optional<common::DateTime> from,
                                                                             std::optional<common::DateTime> to,
                                                                             bool unread) {
    return common::guarded<QList<MeetingEntity>>(
        {}, [api = m_api, from, to, unread]() -> QCoro::Task<QList<MeetingEntity>> {
            // Each bound is converted on its own, so a range may be open at either end. The unread
            // flag is passed on only when it is true; false becomes nullopt, meaning no filter
            // argument rather than a filter for read meetings.
            const QList<MeetingApiDto> answer = co_await api->getMeetings(
                from ? std::optional(utcText(*from)) : std::nullopt, to ? std::optional(utcText(*to)) : std::nullopt,
                unread ? std::optional(true) : std::nullopt);
            QList<MeetingEntity> meetings;
            // One entry without a usable start must not cost the caller the whole list. Of three
            // answers where the second has no start, the first and third are returned in their
            // order.
            for (const MeetingApiDto& item : answer)
                if (auto meeting = item.toEntity()) meetings.append(std::move(*meeting));
            co_return meetings;
        });
}

QCoro::Task<Result<MeetingEntity>> MeetingRepositoryImpl::getMeeting(QString id) {
    return common::guarded<MeetingEntity>({}, [api = m_api, id]() -> QCoro::Task<MeetingEntity> {
        const MeetingApiDto answer = co_await api->getMeeting(id);
        co_return meetingOrFail(answer, "The meeting has no start");
    });
}

QCoro::Task<Result<MeetingEntity>> MeetingRepositoryImpl::enterMeeting(QString code) {
    return common::guarded<MeetingEntity>({}, [api = m_api, code]() -> QCoro::Task<MeetingEntity> {
        // The code goes to the server as given, and the answer is held to the same rule as
        // getMeeting: without a start the call fails.
        const MeetingApiDto answer = co_await api->enterMeeting(code);
        co_return meetingOrFail(answer, "The meeting has no start");
    });
}

QCoro::Task<Result<common::Unit>> MeetingRepositoryImpl::rsvp(QString meetingId, QString response) {
    return common::guarded<common::Unit>({}, [api = m_api, meetingId, response]() -> QCoro::Task<common::Unit> {
        // The response text is forwarded unchanged, with no check here against a set of allowed
        // words.
        co_await api->rsvp(meetingId, Json{{"response", response.toStdString()}});
        co_return common::unit;
    });
}

}  // namespace conversation_data
