/*
 * Passes a request for the notification templates straight to the repository and returns its task
 * unchanged, so a failure reaches the caller as the repository reported it.
 */
#pragma once

#include <optional>

#include "common/use_case.h"
#include "notifications_domain/repositories/notifications_repository.h"

namespace notifications_domain {

struct GetNotificationTemplatesParams {
    // An absent token is passed on as absent; nothing is put in its place here.
    std::optional<QString> appToken;
};

// Every notification template.
class GetNotificationTemplatesUseCase
    : public common::UseCase<QList<NotificationTemplateEntity>, GetNotificationTemplatesParams> {
public:
    explicit GetNotificationTemplatesUseCase(std::shared_ptr<NotificationsRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<QList<NotificationTemplateEntity>>> call(
        GetNotificationTemplatesParams params) override {
        return m_repository->getNotificationTemplates(params.appToken);
    }

private:
    std::shared_ptr<NotificationsRepository> m_repository;
};

}  // namespace notifications_domain
