#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "call_domain/entities/call_enums.h"
#include "common/date_time.h"
#include "common/failure.h"

namespace call_domain {

// A user as the calls service describes one.
struct CallUserEntity {
    QString ssoId;
    QString firstName;
    QString lastName;
    QString displayName;
    std::optional<QString> photoUrl;

    // The display name, else "first last" trimmed; empty when there is neither.
    QString name() const;

    bool operator==(const CallUserEntity&) const = default;
    QString toString() const;
};

// One user's place in a call.
struct CallParticipantEntity {
    CallUserEntity user;
    std::optional<CallParticipantState> state;
    std::optional<common::DateTime> joinedAt;
    std::optional<common::DateTime> leftAt;

    bool operator==(const CallParticipantEntity&) const = default;
    QString toString() const;
};

// One call of the calls service.
struct CallEntity {
    QString id;
    QString conversationId;
    std::optional<CallMode> mode;
    std::optional<CallStatus> status;
    std::optional<CallUserEntity> startedBy;
    bool startedWithVideo = false;
    qint64 participantCount = 0;
    std::optional<common::DateTime> createdAt;
    std::optional<common::DateTime> answeredAt;
    std::optional<common::DateTime> endedAt;
    QList<CallParticipantEntity> participants;
    // The meeting the call belongs to; its lobby is addressed by this id.
    std::optional<QString> meetingId;
    // The signed-in user's own state and seconds in this call.
    std::optional<CallParticipantState> myState;
    qint64 mySeconds = 0;

    // Ringing or active.
    bool isLive() const;
    // The first participant with that SSO id, in list order.
    std::optional<CallParticipantEntity> participant(const QString& ssoId) const;

    bool operator==(const CallEntity&) const = default;
    QString toString() const;
};

// One page of the call history; `nextCursor` is none on the last page and
// never empty.
struct CallsPageEntity {
    QList<CallEntity> calls;
    std::optional<QString> nextCursor;

    bool operator==(const CallsPageEntity&) const = default;
    QString toString() const;
};

size_t qHash(const CallUserEntity& record, size_t seed = 0);
size_t qHash(const CallParticipantEntity& record, size_t seed = 0);
size_t qHash(const CallEntity& record, size_t seed = 0);
size_t qHash(const CallsPageEntity& record, size_t seed = 0);

// The service refused to start a call because `call` is already active. It is
// a ServerFailure in every other respect.
class CallAlreadyActiveFailure : public common::ServerFailure {
public:
    CallAlreadyActiveFailure(std::optional<common::Json> errorObject, int statusCode, CallEntity call)
        : ServerFailure(std::move(errorObject), statusCode), m_call(std::move(call)) {}
    CallAlreadyActiveFailure(const common::Json& errorObject, int statusCode, CallEntity call)
        : ServerFailure(errorObject, statusCode), m_call(std::move(call)) {}

    const CallEntity& call() const { return m_call; }

private:
    CallEntity m_call;
};

// The "code" of a ServerFailure's body (a number as its decimal text); none
// for other failures, other bodies and a missing or null code.
std::optional<QString> callFailureCode(const common::FailurePtr& failure);

}  // namespace call_domain
