/*
 * Passes a session id to DeviceManagerRepository and returns its task unchanged. The id isn't
 * examined here, so an empty or unknown one is for the repository to answer, through the Result.
 */
#pragma once

#include "common/use_case.h"
#include "super_domain/repositories/device_manager_repository.h"

namespace super_domain {

struct RevokeSessionParams {
    QString sessionId;
};

// Ends one session of the account.
class RevokeSessionUseCase : public common::UseCase<common::Unit, RevokeSessionParams> {
public:
    explicit RevokeSessionUseCase(std::shared_ptr<DeviceManagerRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<common::Unit>> call(RevokeSessionParams params) override { return m_repository->revokeSession(params.sessionId); }

private:
    std::shared_ptr<DeviceManagerRepository> m_repository;
};

}  // namespace super_domain
