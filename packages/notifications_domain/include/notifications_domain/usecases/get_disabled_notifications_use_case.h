#pragma once

#include <optional>

#include "common/use_case.h"
#include "notifications_domain/repositories/notifications_repository.h"

namespace notifications_domain {

struct GetDisabledNotificationsParams {
    std::optional<QString> appToken;
};

// The channels the user switched off, per category.
class GetDisabledNotificationsUseCase : public common::UseCase<DisabledCategories, GetDisabledNotificationsParams> {
public:
    explicit GetDisabledNotificationsUseCase(std::shared_ptr<NotificationsRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<DisabledCategories>> call(GetDisabledNotificationsParams params) override {
        return m_repository->getDisabledNotifications(params.appToken);
    }

private:
    std::shared_ptr<NotificationsRepository> m_repository;
};

}  // namespace notifications_domain
