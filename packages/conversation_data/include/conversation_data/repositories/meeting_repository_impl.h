#pragma once

#include <memory>

#include "conversation_data/api/meeting_api_service.h"
#include "conversation_domain/repositories/meeting_repository.h"

namespace conversation_data {

// The meetings on the chat service. What goes wrong comes back as a failure:
// the client's HTTP error as a ServerFailure, anything else (an unreadable
// answer, a meeting without a usable start) as an OtherFailure.
class MeetingRepositoryImpl : public conversation_domain::MeetingRepository {
public:
    explicit MeetingRepositoryImpl(std::shared_ptr<MeetingApiService> api) : m_api(std::move(api)) {}

    QCoro::Task<common::Result<conversation_domain::MeetingEntity>> createMeeting(
        conversation_domain::CreateMeetingUseCaseParams params) override;
    QCoro::Task<common::Result<QList<conversation_domain::MeetingEntity>>> getMeetings(
        std::optional<common::DateTime> from, std::optional<common::DateTime> to, bool unread) override;
    QCoro::Task<common::Result<conversation_domain::MeetingEntity>> getMeeting(QString id) override;
    QCoro::Task<common::Result<conversation_domain::MeetingEntity>> enterMeeting(QString code) override;
    QCoro::Task<common::Result<common::Unit>> rsvp(QString meetingId, QString response) override;

    // The body of a new meeting, every key present, in the service's order.
    static common::Json createMeetingBody(const conversation_domain::CreateMeetingUseCaseParams& params);

private:
    std::shared_ptr<MeetingApiService> m_api;
};

}  // namespace conversation_data
