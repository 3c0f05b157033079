#pragma once

#include <QList>
#include <QString>

namespace notifications_domain {

// One kind of notification, shown as a switch in the notification settings.
struct NotificationTemplateEntity {
    qint64 id = 0;
    QString name;
    QString description;
    // The category that the disabled channels are keyed by.
    QString category;
    bool enabled = true;
    QList<QString> channelsAvailable;

    bool operator==(const NotificationTemplateEntity&) const = default;
};

}  // namespace notifications_domain
