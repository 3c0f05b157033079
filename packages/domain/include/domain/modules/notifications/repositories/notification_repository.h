#pragma once

#include <qcoro/qcorotask.h>

#include "common/result.h"
#include "common/stream.h"
#include "domain/modules/notifications/entities/notification_entity.h"

namespace domain {

// The user's notifications from the service, stored per user and streamed.
class NotificationRepository {
public:
    virtual ~NotificationRepository() = default;
    virtual QCoro::Task<common::Result<QList<NotificationEntity>>> getNotifications() = 0;
    virtual QCoro::Task<> insertLocaleNotifications(QList<NotificationEntity> notifications) = 0;
    virtual common::Stream<QList<NotificationEntity>> streamLocalNotifications(QString userId) = 0;
};

}  // namespace domain
