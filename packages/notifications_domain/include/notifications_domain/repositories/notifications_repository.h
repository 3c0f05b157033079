#pragma once

#include <optional>

#include <qcoro/qcorotask.h>

#include "common/result.h"
#include "notifications_domain/entities/disabled_categories.h"
#include "notifications_domain/entities/notification_template_entity.h"
#include "notifications_domain/entities/notifications_page_entity.h"

namespace notifications_domain {

// The notification service: notifications, templates, the disabled channels
// and the push tokens. Failures come back as values.
class NotificationsRepository {
public:
    virtual ~NotificationsRepository() = default;

    virtual QCoro::Task<common::Result<NotificationsPageEntity>> getNotifications(qint64 page, QString ssoId) = 0;
    // Every template of every page.
    virtual QCoro::Task<common::Result<QList<NotificationTemplateEntity>>> getNotificationTemplates(
        std::optional<QString> appToken) = 0;
    virtual QCoro::Task<common::Result<DisabledCategories>> getDisabledNotifications(
        std::optional<QString> appToken) = 0;
    virtual QCoro::Task<common::Result<common::Unit>> saveDisabledNotifications(
        std::optional<QString> appToken, DisabledCategories disabledCategories) = 0;
    virtual QCoro::Task<common::Result<common::Unit>> setFirebaseToken(QString token, QString ssoId) = 0;
    virtual QCoro::Task<common::Result<common::Unit>> deleteFirebaseToken(QString token) = 0;
    virtual QCoro::Task<common::Result<common::Unit>> deleteCallPushToken(QString token) = 0;
};

}  // namespace notifications_domain
