#pragma once

#include <memory>

#include <qcoro/qcorotask.h>

#include "common/stream.h"
#include "data/models/box/relationship_boxes.h"
#include "store/store.h"

namespace data {

// The stored notifications, each kept under its server id for its user.
class NotificationLocalSource {
public:
    virtual ~NotificationLocalSource() = default;
    // The rows whose user id is `userId`, at once and after every change.
    virtual common::Stream<QList<NotificationBox>> streamNotifications(QString userId) = 0;
    // All rows in one write, each replacing the row with its id.
    virtual QCoro::Task<> insertNotifications(QList<NotificationBox> rows) = 0;
};

class NotificationLocalSourceImpl : public NotificationLocalSource {
public:
    explicit NotificationLocalSourceImpl(std::shared_ptr<store::Store> store) : m_store(std::move(store)) {}

    common::Stream<QList<NotificationBox>> streamNotifications(QString userId) override;
    QCoro::Task<> insertNotifications(QList<NotificationBox> rows) override;

private:
    std::shared_ptr<store::Store> m_store;
};

}  // namespace data
