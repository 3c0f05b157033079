#pragma once

#include <memory>

#include <qcoro/qcorotask.h>
#include <QList>

#include "common/stream.h"
#include "store/box.h"
#include "super_data/local/boxes/account_session_box.h"

namespace super_data {

// The locally kept copy of the account's sessions in "obx-super_app2".
// Errors of the store are thrown to the caller.
class DeviceManagerLocaleSource {
public:
    virtual ~DeviceManagerLocaleSource() = default;

    // Every stored row in ascending row id (the order of the last sync): at
    // once when listened to, then after every commit that changed them.
    virtual common::Stream<QList<AccountSessionBox>> streamUserSessions() = 0;
    // Replaces every stored row in one transaction: all or nothing.
    virtual QCoro::Task<> syncUserSessions(QList<AccountSessionBox> rows) = 0;
    // Removes the first row of this session id, if there is one.
    virtual QCoro::Task<> revokeSession(QString sessionId) = 0;
    virtual QCoro::Task<> revokeAllSessions() = 0;
};

class DeviceManagerLocaleSourceImpl : public DeviceManagerLocaleSource {
public:
    explicit DeviceManagerLocaleSourceImpl(std::shared_ptr<store::Store> store);

    common::Stream<QList<AccountSessionBox>> streamUserSessions() override;
    QCoro::Task<> syncUserSessions(QList<AccountSessionBox> rows) override;
    QCoro::Task<> revokeSession(QString sessionId) override;
    QCoro::Task<> revokeAllSessions() override;

private:
    std::shared_ptr<store::Store> m_store;
    store::Box<AccountSessionBox> m_sessionBox;
};

}  // namespace super_data
