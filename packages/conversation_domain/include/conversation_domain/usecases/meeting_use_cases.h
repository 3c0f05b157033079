/*
 * Offers creating, listing, reading, entering and answering meetings as separate use-case classes
 * over one meeting repository. Each class holds its own share of the repository and returns the
 * repository's task directly, so failures arrive inside the Result. No use case depends on another
 * having run before it, and none keeps anything between calls.
 */
#pragma once

#include <memory>

#include "common/use_case.h"
#include "conversation_domain/repositories/meeting_repository.h"

namespace conversation_domain {

// The meeting use cases: each hands its parameters to one operation of the
// repository and its result back unchanged.

class CreateMeetingUseCase : public common::UseCase<MeetingEntity, CreateMeetingUseCaseParams> {
public:
    // The pointer must not be null, as call() uses it without a check; the same holds for the
    // other classes below.
    explicit CreateMeetingUseCase(std::shared_ptr<MeetingRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<MeetingEntity>> call(CreateMeetingUseCaseParams params) override {
        // The record goes on whole and unchecked, so a duration left at its default reaches the
        // repository as 0 minutes.
        return m_repository->createMeeting(std::move(params));
    }

private:
    std::shared_ptr<MeetingRepository> m_repository;
};

class GetMeetingsUseCase : public common::UseCase<QList<MeetingEntity>, GetMeetingsUseCaseParams> {
public:
    explicit GetMeetingsUseCase(std::shared_ptr<MeetingRepository> repository) : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<QList<MeetingEntity>>> call(GetMeetingsUseCaseParams params) override {
        // Both bounds have the same type, so their order matters, and nothing here checks that
        // from precedes to. The list can be shorter than the service's, since meetings without a
        // usable start are dropped.
        return m_repository->getMeetings(params.from, params.to, params.unread);
    }

private:
    std::shared_ptr<MeetingRepository> m_repository;
};

// Shares its base type with EnterMeetingUseCase, as both turn a string into a meeting. This one
// expects the meeting's id, not its code, and the compiler cannot tell the two apart.
class GetMeetingUseCase : public common::UseCase<MeetingEntity, QString> {
public:
    explicit GetMeetingUseCase(std::shared_ptr<MeetingRepository> repository) : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<MeetingEntity>> call(QString id) override {
        return m_repository->getMeeting(std::move(id));
    }

private:
    std::shared_ptr<MeetingRepository> m_repository;
};

// Enters a meeting by its code; the meeting answered carries the
// conversation whose call the caller then opens.
class EnterMeetingUseCase : public common::UseCase<MeetingEntity, QString> {
public:
    explicit EnterMeetingUseCase(std::shared_ptr<MeetingRepository> repository) : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<MeetingEntity>> call(QString code) override {
        return m_repository->enterMeeting(std::move(code));
    }

private:
    std::shared_ptr<MeetingRepository> m_repository;
};

class RsvpMeetingUseCase : public common::UseCase<common::Unit, RsvpMeetingUseCaseParams> {
public:
    explicit RsvpMeetingUseCase(std::shared_ptr<MeetingRepository> repository) : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<common::Unit>> call(RsvpMeetingUseCaseParams params) override {
        // The id and the response are both strings, so a swap would compile. The response is not
        // compared with the accepted words here; any other text is passed on as it is.
        return m_repository->rsvp(std::move(params.meetingId), std::move(params.response));
    }

private:
    std::shared_ptr<MeetingRepository> m_repository;
};

}  // namespace conversation_domain
