#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QList>

#include "common/result.h"
#include "common/stream.h"
#include "super_domain/entities/account_session_entity.h"
#include "super_domain/entities/scan_qr_auth_result_entity.h"

namespace super_domain {

// The account's device sessions (kept locally so screens can watch them) and
// the approving side of a QR sign-in started on another device.
class DeviceManagerRepository {
public:
    virtual ~DeviceManagerRepository() = default;

    virtual QCoro::Task<common::Result<ScanQrAuthResultEntity>> scanQrAuth(QString sessionId, QString nonce) = 0;
    virtual QCoro::Task<common::Result<common::Unit>> acceptQrAuth(std::optional<qint64> organizationId,
                                                                   QString sessionId) = 0;
    virtual QCoro::Task<common::Result<common::Unit>> denyQrAuth(QString sessionId) = 0;
    virtual QCoro::Task<common::Result<common::Unit>> revokeSession(QString sessionId) = 0;
    // Ends every session but the current one; the stored list is empty until the next sync.
    virtual QCoro::Task<common::Result<common::Unit>> revokeAllSessions() = 0;
    // Replaces the stored sessions with the service's list.
    virtual QCoro::Task<common::Result<common::Unit>> syncActiveSessions() = 0;
    // The stored sessions now, then after every change.
    virtual common::Stream<QList<AccountSessionEntity>> streamAccountSessions() = 0;
};

}  // namespace super_domain
