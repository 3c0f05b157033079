#pragma once

#include <optional>

#include <QList>

#include "notifications_domain/entities/notification_entity.h"

namespace notifications_domain {

// One page of notifications; `nextPage` is none on the last page.
struct NotificationsPageEntity {
    qint64 count = 0;
    std::optional<qint64> nextPage;
    QList<NotificationEntity> items;

    bool operator==(const NotificationsPageEntity&) const = default;
};

}  // namespace notifications_domain
