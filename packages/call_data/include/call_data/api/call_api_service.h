#pragma once

#include <optional>

#include <qcoro/qcorotask.h>

#include "call_data/dto/call_dtos.h"
#include "common/http/http_client.h"

namespace call_data {

// The calls interface of the chat service, on a "callDio" client: every path
// is relative to the client's base address. Each id goes into its path as one
// percent-encoded segment; "", "." and ".." are refused before anything is
// sent. Routes with an answer record fail when the body does not read.
class CallApiService {
public:
    explicit CallApiService(common::HttpClientPtr client) : m_client(std::move(client)) {}

    QCoro::Task<CallSessionApiDto> startCall(QString conversationId, common::Json body);
    // `body` null sends the empty object.
    QCoro::Task<CallSessionApiDto> joinCall(QString id, common::Json body);
    QCoro::Task<> leaveCall(QString id);
    QCoro::Task<> declineCall(QString id);
    QCoro::Task<CallInviteApiDto> inviteToCall(QString id, common::Json body);
    QCoro::Task<> setTranscription(QString id, common::Json body);
    // Query "missed", then "cursor"; a none is left out.
    QCoro::Task<CallsPageApiDto> getCalls(std::optional<QString> cursor, std::optional<bool> missed);
    QCoro::Task<MeetingLobbyApiDto> getMeetingLobby(QString meetingId);
    QCoro::Task<MeetingLobbyApiDto> admitLobbyGuest(QString meetingId, QString id);
    QCoro::Task<MeetingLobbyApiDto> declineLobbyGuest(QString meetingId, QString id);
    // GET "api/calls/{id}/".
    QCoro::Task<CallApiDto> getCall(QString id);
    // POST "api/calls/{id}/end/", no body.
    QCoro::Task<> endCall(QString id);

private:
    common::HttpClientPtr m_client;
};

}  // namespace call_data
