#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "common/date_time.h"

namespace domain {

// One notification of the relationship service.
struct NotificationEntity {
    qint64 id = 0;
    std::optional<QString> title;
    std::optional<QString> body;
    std::optional<QString> type;  // the wire value of a NotificationType
    std::optional<QList<qint64>> contactIds;
    bool isRead = false;
    QString userId;  // empty when the service names no user
    common::DateTime dateTime;

    bool operator==(const NotificationEntity&) const = default;
    QString toString() const;
};

size_t qHash(const NotificationEntity& record, size_t seed = 0);

}  // namespace domain
