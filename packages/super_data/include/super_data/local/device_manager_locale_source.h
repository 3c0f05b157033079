#pragma once

#include <QList>
#include <qcoro/qcorotask.h>

#include "common/stream.h"
#include "super_domain/entities/account_session_entity.h"

namespace super_data {

// The locally kept copy of the account's sessions. Sessions are handed over
// in the form the screens see them; the store behind it keeps them as its
// own rows, in the order last synced. Errors of the store are thrown.
class DeviceManagerLocaleSource {
public:
    virtual ~DeviceManagerLocaleSource() = default;

    // The stored sessions at once when listened to, then after every change.
    virtual common::Stream<QList<super_domain::AccountSessionEntity>> streamUserSessions() = 0;
    // Replaces every stored session in one transaction: all or nothing.
    virtual QCoro::Task<> syncUserSessions(QList<super_domain::AccountSessionEntity> sessions) = 0;
    // Removes the first stored session with this id, if any.
    virtual QCoro::Task<> revokeSession(QString sessionId) = 0;
    virtual QCoro::Task<> revokeAllSessions() = 0;
};

}  // namespace super_data
