/*
 * Starts a session sync in DeviceManagerRepository and returns its task. Success carries only a
 * Unit, so a caller that wants the sessions themselves reads them through
 * StreamAccountSessionUseCase.
 */
#pragma once

#include "common/use_case.h"
#include "super_domain/repositories/device_manager_repository.h"

namespace super_domain {

// Replaces the stored sessions with the service's list.
class SyncAccountSessionsUseCase : public common::UseCaseNoParams<common::Unit> {
public:
    explicit SyncAccountSessionsUseCase(std::shared_ptr<DeviceManagerRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<common::Unit>> call() override { return m_repository->syncActiveSessions(); }

private:
    std::shared_ptr<DeviceManagerRepository> m_repository;
};

}  // namespace super_domain
