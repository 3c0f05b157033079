/*
 * Forwards the approval of a QR sign-in to the shared repository and hands back its task.
 */
#pragma once

#include <optional>

#include "common/use_case.h"
#include "super_domain/repositories/device_manager_repository.h"

namespace super_domain {

struct AcceptQrAuthParams {
    QString sessionId;
    std::optional<qint64> organizationId;
};

// Approves a scanned QR sign-in for the current organisation.
class AcceptQrAuthUseCase : public common::UseCase<common::Unit, AcceptQrAuthParams> {
public:
    explicit AcceptQrAuthUseCase(std::shared_ptr<DeviceManagerRepository> repository)
        : m_repository(std::move(repository)) {}
    // Not a coroutine itself: the repository call gets its own copies, so the task does not depend
    // on params, which ends with this call.
    QCoro::Task<common::Result<common::Unit>> call(AcceptQrAuthParams params) override { return m_repository->acceptQrAuth(params.organizationId, params.sessionId); }

private:
    std::shared_ptr<DeviceManagerRepository> m_repository;
};

}  // namespace super_domain
