/*
 * Implements the call repository over the HTTP service and the frame parsers. A request method
 * hands its work to callGuarded, which runs it under common::guarded and passes a failure through
 * classified. The DTO is mapped to its entity inside the guarded coroutine, so a mapping error
 * ends up with the guard as well. Requests without an answer value go through unitGuarded. App
 * tokens are put into the store shared with the interceptor before the request starts.
 */
#include "call_data/repositories/call_repository_impl.h"

#include "call_data/dto/call_mappers.h"
#include "call_data/realtime/call_frames.h"
#include "common/repository_guard.h"

namespace call_data {

using common::FailurePtr;
using common::Json;
using common::Result;
using common::Unit;
using namespace call_domain;

namespace {

// A "call_already_active" answer naming a call that reads becomes that
// failure; every other failure stays as it is.
FailurePtr classified(const FailurePtr& failure) {
    const auto* server = failure->as<common::ServerFailure>();
    // A failure may carry no body, for instance when the connection dropped, or a list or text; a
    // code can be looked up in an object alone.
    if (!server || !server->errorObject() || !server->errorObject()->is_object()) return failure;
    const Json& body = *server->errorObject();
    const auto code = body.find("code");
    const auto call = body.find("call");
    // The order matters: each iterator is compared with end() before it is dereferenced.
    if (code == body.end() || *code != "call_already_active" || call == body.end() || !call->is_object())
        return failure;
    // Reading throws when the call has no id. The original failure is then returned, so an odd
    // error body cannot turn into an exception here.
    try {
        // Body and status are carried over, so code that handles this as a plain ServerFailure
        // still sees, say, the 409 and its body.
        return common::makeFailure<CallAlreadyActiveFailure>(body, server->statusCode(),
                                                             toEntity(CallApiDto::fromJson(*call)));
    } catch (const std::exception&) {
        return failure;
    }
}

// Runs the body and reclassifies a failure; a success is returned as it is. The function is taken
// by value because callers return at once, and a reference to their temporary would dangle after
// the first suspension.
template <class T>
QCoro::Task<Result<T>> callGuarded(std::function<QCoro::Task<T>()> body) {
    Result<T> result = co_await common::guarded<T>(QString(), std::move(body));
    if (result.isLeft()) co_return Result<T>(common::Left<FailurePtr>{classified(result.left())});
    co_return result;
}

// Runs a request whose answer carries no value.
QCoro::Task<Result<Unit>> unitGuarded(std::function<QCoro::Task<>()> request) {
    // Wraps a task without a value in one that yields unit, so the same guard and classification
    // serve both kinds of request.
    return callGuarded<Unit>([request = std::move(request)]() -> QCoro::Task<Unit> {
        co_await request();
        co_return common::unit;
    });
}

}  // namespace

QCoro::Task<Result<CallSessionEntity>> CallRepositoryImpl::startCall(QString conversationId, bool video) {
    // This method is no coroutine: its parameters end as soon as it returns the task, so the
    // lambda copies what it needs. It captures m_api and not this, so a pending request does not
    // depend on the repository staying alive. The other request methods follow the same pattern.
    return callGuarded<CallSessionEntity>([api = m_api, conversationId, video]() -> QCoro::Task<CallSessionEntity> {
        const CallSessionApiDto answer = co_await api->startCall(conversationId, Json{{"video", video}});
        co_return toEntity(answer);
    });
}

QCoro::Task<Result<CallSessionEntity>> CallRepositoryImpl::joinCall(QString id, std::optional<QString> appToken,
                                                                    bool companion) {
    // Must come before callGuarded: QCoro tasks start running at once, and the interceptor looks
    // the token up while the request is on its way out. The token stays stored for later requests
    // on this call id; passing none leaves an earlier one in use.
    if (appToken) m_tokens->use(id, *appToken);
    return callGuarded<CallSessionEntity>([api = m_api, id, companion]() -> QCoro::Task<CallSessionEntity> {
        // An ordinary join passes a null Json, not {"companion": false}.
        const CallSessionApiDto answer = co_await api->joinCall(id, companion ? Json{{"companion", true}} : Json());
        co_return toEntity(answer);
    });
}

QCoro::Task<Result<Unit>> CallRepositoryImpl::leaveCall(QString id) {
    // Takes no token of its own; one stored by an earlier joinCall for this id is still in the
    // shared store.
    return unitGuarded([api = m_api, id] { return api->leaveCall(id); });
}

QCoro::Task<Result<Unit>> CallRepositoryImpl::declineCall(QString id, std::optional<QString> appToken) {
    // Stored first, as in joinCall, so that the decline request itself can find it.
    if (appToken) m_tokens->use(id, *appToken);
    return unitGuarded([api = m_api, id] { return api->declineCall(id); });
}

QCoro::Task<Result<CallsPageEntity>> CallRepositoryImpl::getCalls(std::optional<QString> cursor, bool missed) {
    return callGuarded<CallsPageEntity>([api = m_api, cursor, missed]() -> QCoro::Task<CallsPageEntity> {
        // The filter is either true or left out: missed = false passes none, not an explicit
        // false.
        const CallsPageApiDto answer = co_await api->getCalls(cursor, missed ? std::optional(true) : std::nullopt);
        co_return toEntity(answer);
    });
}

QCoro::Task<Result<CallInviteEntity>> CallRepositoryImpl::inviteToCall(QString callId, QList<QString> ssoIds) {
    return callGuarded<CallInviteEntity>([api = m_api, callId, ssoIds]() -> QCoro::Task<CallInviteEntity> {
        const CallInviteApiDto answer = co_await api->inviteToCall(callId, Json{{"sso_ids", ssoIds}});
        co_return toEntity(answer);
    });
}

QCoro::Task<Result<QList<LobbyGuestEntity>>> CallRepositoryImpl::getMeetingLobby(QString meetingId) {
    return callGuarded<QList<LobbyGuestEntity>>([api = m_api, meetingId]() -> QCoro::Task<QList<LobbyGuestEntity>> {
        const MeetingLobbyApiDto answer = co_await api->getMeetingLobby(meetingId);
        co_return toEntity(answer);
    });
}

QCoro::Task<Result<QList<LobbyGuestEntity>>> CallRepositoryImpl::admitLobbyGuest(QString guestId, QString meetingId) {
    return callGuarded<QList<LobbyGuestEntity>>(
        [api = m_api, guestId, meetingId]() -> QCoro::Task<QList<LobbyGuestEntity>> {
            // The service takes the meeting first, this method the guest. Both are texts, so a
            // swap would compile and go unnoticed. The answer is read as a lobby, like that of
            // getMeetingLobby.
            const MeetingLobbyApiDto answer = co_await api->admitLobbyGuest(meetingId, guestId);
            co_return toEntity(answer);
        });
}

QCoro::Task<Result<QList<LobbyGuestEntity>>> CallRepositoryImpl::declineLobbyGuest(QString guestId, QString meetingId) {
    return callGuarded<QList<LobbyGuestEntity>>(
        [api = m_api, guestId, meetingId]() -> QCoro::Task<QList<LobbyGuestEntity>> {
            // The arguments change places here too.
            const MeetingLobbyApiDto answer = co_await api->declineLobbyGuest(meetingId, guestId);
            co_return toEntity(answer);
        });
}

QCoro::Task<Result<Unit>> CallRepositoryImpl::setTranscription(QString callId, bool enabled) {
    return unitGuarded([api = m_api, callId, enabled] {
        return api->setTranscription(callId, {{"enabled", enabled}});
    });
}

QCoro::Task<Result<CallEntity>> CallRepositoryImpl::getCall(QString id) {
    return callGuarded<CallEntity>([api = m_api, id]() -> QCoro::Task<CallEntity> {
        const CallApiDto answer = co_await api->getCall(id);
        co_return toEntity(answer);
    });
}

QCoro::Task<Result<Unit>> CallRepositoryImpl::endCall(QString id) {
    return unitGuarded([api = m_api, id] { return api->endCall(id); });
}

// Needs neither the service nor the token store; none means that the frame is of another event or
// does not read.
std::optional<CallRingingEntity> CallRepositoryImpl::parseCallRinging(const Json& frame) const {
    return parseCallRingingFrame(frame);
}

std::optional<CallEntity> CallRepositoryImpl::parseCallUpdated(const Json& frame) const {
    return parseCallUpdatedFrame(frame);
}

std::optional<MeetingLobbyEntity> CallRepositoryImpl::parseMeetingLobby(const Json& frame) const {
    return parseMeetingLobbyFrame(frame);
}

}  // namespace call_data
