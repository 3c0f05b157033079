#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QList>

#include "common/http/http_client.h"
#include "common/json.h"
#include "conversation_data/models/meeting_api_dto.h"

namespace conversation_data {

// The typed client of the chat service's meetings interface, on a "chatDio"
// client: paths relative to the client's base address, ids and codes as one
// percent-encoded path segment each ("." and ".." are refused before anything
// is sent). A status outside 2xx, a failed connection or a time-out raises
// the client's HttpException; an answer that is absent or unreadable raises
// the reader's error. Nothing is caught, logged or retried here.
class MeetingApiService {
public:
    explicit MeetingApiService(common::HttpClientPtr client) : m_client(std::move(client)) {}

    // POST "api/meetings/".
    QCoro::Task<MeetingApiDto> createMeeting(common::Json body);
    // GET "api/meetings/" with "from", "to" and "unread", each only when given.
    QCoro::Task<QList<MeetingApiDto>> getMeetings(std::optional<QString> from, std::optional<QString> to,
                                                  std::optional<bool> unread);
    // GET "api/meetings/<id>/".
    QCoro::Task<MeetingApiDto> getMeeting(QString id);
    // POST "api/meetings/by-code/<code>/enter/", without a body.
    QCoro::Task<MeetingApiDto> enterMeeting(QString code);
    // POST "api/meetings/<id>/rsvp/"; the answer's body is not read.
    QCoro::Task<> rsvp(QString id, common::Json body);

private:
    common::HttpClientPtr m_client;
};

}  // namespace conversation_data
