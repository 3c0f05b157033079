/*
 * Hands out the repository's session stream directly, with neither a task to await nor a Result
 * around the lists. A subscriber therefore sees only lists and needs no parameters to start.
 */
#pragma once

#include "common/use_case.h"
#include "super_domain/repositories/device_manager_repository.h"

namespace super_domain {

// The stored sessions now, then after every change.
class StreamAccountSessionUseCase : public common::UseCaseStreamNoEitherNoParams<QList<AccountSessionEntity>> {
public:
    explicit StreamAccountSessionUseCase(std::shared_ptr<DeviceManagerRepository> repository)
        : m_repository(std::move(repository)) {}
    common::Stream<QList<AccountSessionEntity>> callStream() override { return m_repository->streamAccountSessions(); }

private:
    std::shared_ptr<DeviceManagerRepository> m_repository;
};

}  // namespace super_domain
