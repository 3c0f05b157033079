#pragma once

#include "common/use_case.h"
#include "notifications_domain/repositories/notifications_repository.h"

namespace notifications_domain {

struct DeleteDeviceTokenParams {
    QString token;
};

// Removes the device's push token.
class DeleteDeviceTokenUseCase : public common::UseCase<common::Unit, DeleteDeviceTokenParams> {
public:
    explicit DeleteDeviceTokenUseCase(std::shared_ptr<NotificationsRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<common::Unit>> call(DeleteDeviceTokenParams params) override {
        return m_repository->deleteFirebaseToken(params.token);
    }

private:
    std::shared_ptr<NotificationsRepository> m_repository;
};

}  // namespace notifications_domain
