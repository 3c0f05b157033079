#pragma once

#include "common/use_case.h"
#include "domain/modules/notifications/repositories/notification_repository.h"

namespace domain {

using NotificationList = QList<NotificationEntity>;

// Fetches the notifications and starts storing them; gives them at once.
class SyncNotificationsUseCase : public common::UseCaseNoParams<NotificationList>,
                                 common::RepositoryHolder<NotificationRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<NotificationList>> call() override;
};

// The stored notifications of one user (the user's id as text).
class StreamNotificationsUseCase : public common::UseCaseStreamNoEither<NotificationList, QString>,
                                   common::RepositoryHolder<NotificationRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    common::Stream<NotificationList> callStream(QString userId) override;
};

}  // namespace domain
