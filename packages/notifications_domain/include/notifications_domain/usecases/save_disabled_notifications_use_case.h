/*
 * Hands the switched-off channels and an optional token to the repository and returns its outcome,
 * which carries no value beyond success or failure.
 */
#pragma once

#include <optional>

#include "common/use_case.h"
#include "notifications_domain/repositories/notifications_repository.h"

namespace notifications_domain {

struct SaveDisabledNotificationsParams {
    std::optional<QString> appToken;
    // No merge with earlier saved categories happens here, and a default-constructed value is
    // passed on like any other.
    DisabledCategories disabledCategories;
};

// Saves the whole map of switched-off channels.
class SaveDisabledNotificationsUseCase : public common::UseCase<common::Unit, SaveDisabledNotificationsParams> {
public:
    explicit SaveDisabledNotificationsUseCase(std::shared_ptr<NotificationsRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<common::Unit>> call(SaveDisabledNotificationsParams params) override {
        return m_repository->saveDisabledNotifications(params.appToken, params.disabledCategories);
    }

private:
    std::shared_ptr<NotificationsRepository> m_repository;
};

}  // namespace notifications_domain
