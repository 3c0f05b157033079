#pragma once

#include "common/use_case.h"
#include "super_domain/repositories/device_manager_repository.h"

namespace super_domain {

// Ends every session of the account but the current one.
class RevokeAllSessionsUseCase : public common::UseCaseNoParams<common::Unit> {
public:
    explicit RevokeAllSessionsUseCase(std::shared_ptr<DeviceManagerRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<common::Unit>> call() override { return m_repository->revokeAllSessions(); }

private:
    std::shared_ptr<DeviceManagerRepository> m_repository;
};

}  // namespace super_domain
