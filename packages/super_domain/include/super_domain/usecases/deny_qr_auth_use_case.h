/*
 * Forwards the refusal of a QR sign-in to the shared repository and hands back its task.
 */
#pragma once

#include "common/use_case.h"
#include "super_domain/repositories/device_manager_repository.h"

namespace super_domain {

struct DenyQrAuthParams {
    QString sessionId;
};

// Refuses a scanned QR sign-in.
class DenyQrAuthUseCase : public common::UseCase<common::Unit, DenyQrAuthParams> {
public:
    explicit DenyQrAuthUseCase(std::shared_ptr<DeviceManagerRepository> repository)
        : m_repository(std::move(repository)) {}
    // No organisation is needed to refuse, unlike acceptQrAuth(); the session id alone names the
    // sign-in.
    QCoro::Task<common::Result<common::Unit>> call(DenyQrAuthParams params) override { return m_repository->denyQrAuth(params.sessionId); }

private:
    std::shared_ptr<DeviceManagerRepository> m_repository;
};

}  // namespace super_domain
