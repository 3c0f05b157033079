#pragma once

#include <memory>

#include "notifications_data/api/notifications_api_service.h"
#include "notifications_domain/repositories/notifications_repository.h"

namespace notifications_data {

class NotificationsRepositoryImpl : public notifications_domain::NotificationsRepository {
public:
    explicit NotificationsRepositoryImpl(std::shared_ptr<NotificationsApiService> api) : m_api(std::move(api)) {}

    QCoro::Task<common::Result<notifications_domain::NotificationsPageEntity>> getNotifications(qint64 page,
                                                                                                QString ssoId) override;
    QCoro::Task<common::Result<QList<notifications_domain::NotificationTemplateEntity>>> getNotificationTemplates(
        std::optional<QString> appToken) override;
    QCoro::Task<common::Result<notifications_domain::DisabledCategories>> getDisabledNotifications(
        std::optional<QString> appToken) override;
    QCoro::Task<common::Result<common::Unit>> saveDisabledNotifications(
        std::optional<QString> appToken, notifications_domain::DisabledCategories disabledCategories) override;
    QCoro::Task<common::Result<common::Unit>> setFirebaseToken(QString token, QString ssoId) override;
    QCoro::Task<common::Result<common::Unit>> deleteFirebaseToken(QString token) override;
    QCoro::Task<common::Result<common::Unit>> deleteCallPushToken(QString token) override;

    // The disabled-category map of a settings answer: empty unless the answer
    // and its "disabled_categories" are objects; a value that is no list gives
    // an empty list, and elements are taken in their text form.
    static notifications_domain::DisabledCategories readDisabledCategories(const common::Json& answer);

private:
    std::shared_ptr<NotificationsApiService> m_api;
};

}  // namespace notifications_data
