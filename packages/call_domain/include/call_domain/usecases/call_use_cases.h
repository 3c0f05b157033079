/*
 * Gives each operation of CallRepository its own small class with a single call method. The
 * asynchronous use cases take one parameter value, a struct where the operation needs several
 * inputs, and hand back the repository's task; the three realtime parsers are plain const calls.
 * The classes hold nothing but the shared repository pointer passed at construction, which is
 * dereferenced without a check and so must not be null. AnswerLobbyGuestUseCase alone makes a
 * decision, picking one of two repository methods.
 */
#pragma once

#include <memory>
#include <optional>

#include "call_domain/repositories/call_repository.h"
#include "common/use_case.h"

// One use case per call operation, each passing its parameters to the calls
// repository and returning its result unchanged.
namespace call_domain {

struct StartCallUseCaseParams {
    QString conversationId;
    bool video = false;
};

struct JoinCallUseCaseParams {
    QString id;
    // The repository's contract is to register a non-empty token before it joins; none or an empty
    // text leaves that step out.
    std::optional<QString> appToken;
    // Join as another device of a user who is in the call already.
    bool companion = false;
};

struct DeclineCallUseCaseParams {
    QString id;
    std::optional<QString> appToken;
};

struct InviteToCallUseCaseParams {
    QString callId;
    QList<QString> ssoIds;
};

// Both ids are plain QStrings, so the compiler can't catch a swap: the meeting comes first here,
// while the repository's methods take the guest first.
struct AnswerLobbyGuestUseCaseParams {
    QString meetingId;
    QString guestId;
    bool admit = false;  // false declines
};

// To page through the history, pass a page's nextCursor back as the cursor. Stop when nextCursor
// is none: passing that on would ask for the first page again.
struct GetCallsUseCaseParams {
    bool missed = false;
    std::optional<QString> cursor;  // none: the first page
};

struct SetCallTranscriptionUseCaseParams {
    QString callId;
    bool enabled = false;
};

// What every use case of this package holds.
class CallRepositoryUser {
public:
    // Each use case inherits this constructor through its using declaration, so a repository
    // pointer is all that is needed to build one.
    explicit CallRepositoryUser(std::shared_ptr<CallRepository> repository) : m_repository(std::move(repository)) {}

protected:
    // Shared ownership keeps the repository alive for as long as a use case holds it. The pointer
    // is not copied into the tasks that the use cases return.
    std::shared_ptr<CallRepository> m_repository;
};

// CallRepositoryUser is a private base, here and in the classes below, since a class inherits
// privately unless told otherwise; code outside can't reach the repository through a use case.
class StartCallUseCase : public common::UseCase<CallSessionEntity, StartCallUseCaseParams>, CallRepositoryUser {
public:
    using CallRepositoryUser::CallRepositoryUser;
    // This is no coroutine itself: it returns the repository's task without awaiting it. The
    // params object does not outlive the call, which is fine because startCall takes its arguments
    // by value; with reference parameters a suspended task could be left with dangling ones.
    QCoro::Task<common::Result<CallSessionEntity>> call(StartCallUseCaseParams params) override {
        return m_repository->startCall(params.conversationId, params.video);
    }
};

class JoinCallUseCase : public common::UseCase<CallSessionEntity, JoinCallUseCaseParams>, CallRepositoryUser {
public:
    using CallRepositoryUser::CallRepositoryUser;
    QCoro::Task<common::Result<CallSessionEntity>> call(JoinCallUseCaseParams params) override {
        return m_repository->joinCall(params.id, params.appToken, params.companion);
    }
};

class LeaveCallUseCase : public common::UseCaseNoReturn<QString>, CallRepositoryUser {
public:
    using CallRepositoryUser::CallRepositoryUser;
    // One id is the whole input, so there is no params struct; success carries only a Unit.
    QCoro::Task<common::Result<common::Unit>> call(QString callId) override { return m_repository->leaveCall(callId); }
};

class DeclineCallUseCase : public common::UseCaseNoReturn<DeclineCallUseCaseParams>, CallRepositoryUser {
public:
    using CallRepositoryUser::CallRepositoryUser;
    QCoro::Task<common::Result<common::Unit>> call(DeclineCallUseCaseParams params) override {
        return m_repository->declineCall(params.id, params.appToken);
    }
};

class GetCallsUseCase : public common::UseCase<CallsPageEntity, GetCallsUseCaseParams>, CallRepositoryUser {
public:
    using CallRepositoryUser::CallRepositoryUser;
    QCoro::Task<common::Result<CallsPageEntity>> call(GetCallsUseCaseParams params) override {
        return m_repository->getCalls(params.cursor, params.missed);
    }
};

class InviteToCallUseCase : public common::UseCase<CallInviteEntity, InviteToCallUseCaseParams>, CallRepositoryUser {
public:
    using CallRepositoryUser::CallRepositoryUser;
    // Busy users do not turn the invitation into a failure: their SSO ids come back in the
    // result's busy list, next to the call.
    QCoro::Task<common::Result<CallInviteEntity>> call(InviteToCallUseCaseParams params) override {
        return m_repository->inviteToCall(params.callId, params.ssoIds);
    }
};

class GetMeetingLobbyUseCase : public common::UseCase<QList<LobbyGuestEntity>, QString>, CallRepositoryUser {
public:
    using CallRepositoryUser::CallRepositoryUser;
    QCoro::Task<common::Result<QList<LobbyGuestEntity>>> call(QString meetingId) override {
        return m_repository->getMeetingLobby(meetingId);
    }
};

// Admits or declines one guest; gives the lobby after the answer.
class AnswerLobbyGuestUseCase : public common::UseCase<QList<LobbyGuestEntity>, AnswerLobbyGuestUseCaseParams>,
                                CallRepositoryUser {
public:
    using CallRepositoryUser::CallRepositoryUser;
    QCoro::Task<common::Result<QList<LobbyGuestEntity>>> call(AnswerLobbyGuestUseCaseParams params) override {
        // Since admit defaults to false, a caller who leaves it out declines the guest. With
        // meeting "m1" and guest "g1", admit = true calls admitLobbyGuest("g1", "m1") and false
        // calls declineLobbyGuest("g1", "m1").
        if (params.admit) return m_repository->admitLobbyGuest(params.guestId, params.meetingId);
        return m_repository->declineLobbyGuest(params.guestId, params.meetingId);
    }
};

class SetCallTranscriptionUseCase : public common::UseCaseNoReturn<SetCallTranscriptionUseCaseParams>,
                                    CallRepositoryUser {
public:
    using CallRepositoryUser::CallRepositoryUser;
    QCoro::Task<common::Result<common::Unit>> call(SetCallTranscriptionUseCaseParams params) override {
        return m_repository->setTranscription(params.callId, params.enabled);
    }
};

// Registered, called by nothing yet.
class GetCallUseCase : public common::UseCase<CallEntity, QString>, CallRepositoryUser {
public:
    using CallRepositoryUser::CallRepositoryUser;
    QCoro::Task<common::Result<CallEntity>> call(QString callId) override { return m_repository->getCall(callId); }
};

// Registered, called by nothing yet.
class EndCallUseCase : public common::UseCaseNoReturn<QString>, CallRepositoryUser {
public:
    using CallRepositoryUser::CallRepositoryUser;
    QCoro::Task<common::Result<common::Unit>> call(QString callId) override { return m_repository->endCall(callId); }
};

// The realtime parsers: synchronous, none for a frame that is not theirs.
class ParseCallRingingUseCase : CallRepositoryUser {
public:
    using CallRepositoryUser::CallRepositoryUser;
    // The result is an optional and not a Result, because none is no error: it says that the frame
    // belongs to something else, so one frame can be offered to each parser in turn.
    std::optional<CallRingingEntity> call(const common::Json& frame) const {
        return m_repository->parseCallRinging(frame);
    }
};

class ParseCallUpdatedUseCase : CallRepositoryUser {
public:
    using CallRepositoryUser::CallRepositoryUser;
    std::optional<CallEntity> call(const common::Json& frame) const { return m_repository->parseCallUpdated(frame); }
};

class ParseMeetingLobbyUseCase : CallRepositoryUser {
public:
    using CallRepositoryUser::CallRepositoryUser;
    std::optional<MeetingLobbyEntity> call(const common::Json& frame) const {
        return m_repository->parseMeetingLobby(frame);
    }
};

}  // namespace call_domain
