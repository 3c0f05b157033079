#pragma once

#include <qcoro/qcorotask.h>

#include "common/http/http_client.h"
#include "office_data/dto/office_dtos.h"

namespace office_data {

// The office routes of the chat service, on the client "officeDio": every
// path is relative to the client's base address. Each id goes into its path
// as one percent-encoded segment; "", "." and ".." are refused before
// anything is sent. Typed routes fail when the answer does not read.
class OfficeApiService {
public:
    explicit OfficeApiService(common::HttpClientPtr client) : m_client(std::move(client)) {}

    // GET "api/me/".
    QCoro::Task<OfficeMeApiDto> getMe();
    // GET "api/offices/".
    QCoro::Task<OfficeListApiDto> getOffices();
    // GET "api/offices/{officeId}/".
    QCoro::Task<OfficeDetailApiDto> getOffice(QString officeId);
    // GET "api/offices/{officeId}/presence/".
    QCoro::Task<OfficePresenceApiDto> getPresence(QString officeId);
    // GET "api/offices/{officeId}/knocks/".
    QCoro::Task<OfficeKnockListApiDto> getKnocks(QString officeId);
    // POST "api/rooms/{roomId}/knocks/" with `body`.
    QCoro::Task<OfficeKnockApiDto> knock(QString roomId, common::Json body);
    // DELETE "api/rooms/{roomId}/knocks/{knockId}/"; the answer is not read.
    QCoro::Task<> cancelKnock(QString roomId, QString knockId);
    // POST "api/rooms/{roomId}/knocks/{knockId}/admit/"; the answer is not read.
    QCoro::Task<> admitKnock(QString roomId, QString knockId);
    // POST "api/rooms/{roomId}/knocks/{knockId}/decline/"; the answer is not read.
    QCoro::Task<> declineKnock(QString roomId, QString knockId);
    // POST "api/rooms/{roomId}/join/" with `body`; the decoded answer, untyped.
    QCoro::Task<common::Json> joinRoom(QString roomId, common::Json body);

private:
    common::HttpClientPtr m_client;
};

}  // namespace office_data
