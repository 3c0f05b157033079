#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QList>

#include "common/result.h"
#include "conversation_domain/entities/meeting_entity.h"
#include "conversation_domain/usecases/meeting_use_case_params.h"

namespace conversation_domain {

// The chat service's meetings: one request per operation, nothing cached.
// Every operation completes with a failure or its value and never throws.
class MeetingRepository {
public:
    virtual ~MeetingRepository() = default;

    virtual QCoro::Task<common::Result<MeetingEntity>> createMeeting(CreateMeetingUseCaseParams params) = 0;
    // The meetings in the server's order; those without a usable start are left out.
    virtual QCoro::Task<common::Result<QList<MeetingEntity>>> getMeetings(std::optional<common::DateTime> from,
                                                                          std::optional<common::DateTime> to,
                                                                          bool unread) = 0;
    virtual QCoro::Task<common::Result<MeetingEntity>> getMeeting(QString id) = 0;
    virtual QCoro::Task<common::Result<MeetingEntity>> enterMeeting(QString code) = 0;
    virtual QCoro::Task<common::Result<common::Unit>> rsvp(QString meetingId, QString response) = 0;
};

}  // namespace conversation_domain
