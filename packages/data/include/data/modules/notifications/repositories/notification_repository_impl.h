#pragma once

#include <memory>

#include "data/modules/notifications/api/notification_api_service.h"
#include "data/modules/notifications/local/notification_local_source.h"
#include "domain/modules/notifications/repositories/notification_repository.h"

namespace data {

// A fetch logs "getNotifications " with how many came (never their texts),
// a failure "getNotifications error " with the error.
class NotificationRepositoryImpl : public domain::NotificationRepository {
public:
    NotificationRepositoryImpl(std::shared_ptr<NotificationApiService> api,
                               std::shared_ptr<NotificationLocalSource> local)
        : m_api(std::move(api)), m_local(std::move(local)) {}

    QCoro::Task<common::Result<QList<domain::NotificationEntity>>> getNotifications() override;
    QCoro::Task<> insertLocaleNotifications(QList<domain::NotificationEntity> notifications) override;
    common::Stream<QList<domain::NotificationEntity>> streamLocalNotifications(QString userId) override;

private:
    std::shared_ptr<NotificationApiService> m_api;
    std::shared_ptr<NotificationLocalSource> m_local;
};

}  // namespace data
