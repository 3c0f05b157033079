#pragma once

#include <optional>

#include <QString>

#include "common/date_time.h"

namespace notifications_domain {

// One notification of the signed-in user.
struct NotificationEntity {
    qint64 id = 0;
    // When it was sent, in local time; none when the service gave no readable time.
    std::optional<common::DateTime> sentAt;
    bool isRead = false;
    bool isSeen = false;
    QString category;
    QString subject;
    QString body;
    std::optional<QString> redirectUrl;

    bool operator==(const NotificationEntity&) const = default;
};

}  // namespace notifications_domain
