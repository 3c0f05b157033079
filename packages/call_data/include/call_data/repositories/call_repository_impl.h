#pragma once

#include <memory>

#include "call_data/api/call_api_service.h"
#include "call_data/api/call_app_token_interceptor.h"
#include "call_domain/repositories/call_repository.h"

namespace call_data {

// The calls repository on CallApiService. Every operation runs in one guarded
// block: an HTTP error becomes a ServerFailure with the answer's body and
// status (none and -1 without an answer), or a CallAlreadyActiveFailure for
// a "call_already_active" answer whose "call" reads as a call; anything else
// an OtherFailure. It logs nothing and retries nothing.
class CallRepositoryImpl : public call_domain::CallRepository {
public:
    // A join or a decline with an application token registers it in `tokens`.
    CallRepositoryImpl(std::shared_ptr<CallApiService> api, std::shared_ptr<CallAppTokens> tokens)
        : m_api(std::move(api)), m_tokens(std::move(tokens)) {}

    QCoro::Task<common::Result<call_domain::CallSessionEntity>> startCall(QString conversationId, bool video) override;
    QCoro::Task<common::Result<call_domain::CallSessionEntity>> joinCall(QString id, std::optional<QString> appToken,
                                                                         bool companion) override;
    QCoro::Task<common::Result<common::Unit>> leaveCall(QString id) override;
    QCoro::Task<common::Result<common::Unit>> declineCall(QString id, std::optional<QString> appToken) override;
    QCoro::Task<common::Result<call_domain::CallsPageEntity>> getCalls(std::optional<QString> cursor,
                                                                       bool missed) override;
    QCoro::Task<common::Result<call_domain::CallInviteEntity>> inviteToCall(QString callId,
                                                                            QList<QString> ssoIds) override;
    QCoro::Task<common::Result<QList<call_domain::LobbyGuestEntity>>> getMeetingLobby(QString meetingId) override;
    QCoro::Task<common::Result<QList<call_domain::LobbyGuestEntity>>> admitLobbyGuest(QString guestId,
                                                                                      QString meetingId) override;
    QCoro::Task<common::Result<QList<call_domain::LobbyGuestEntity>>> declineLobbyGuest(QString guestId,
                                                                                        QString meetingId) override;
    QCoro::Task<common::Result<common::Unit>> setTranscription(QString callId, bool enabled) override;
    QCoro::Task<common::Result<call_domain::CallEntity>> getCall(QString id) override;
    QCoro::Task<common::Result<common::Unit>> endCall(QString id) override;

    std::optional<call_domain::CallRingingEntity> parseCallRinging(const common::Json& frame) const override;
    std::optional<call_domain::CallEntity> parseCallUpdated(const common::Json& frame) const override;
    std::optional<call_domain::MeetingLobbyEntity> parseMeetingLobby(const common::Json& frame) const override;

private:
    std::shared_ptr<CallApiService> m_api;
    std::shared_ptr<CallAppTokens> m_tokens;
};

}  // namespace call_data
