/*
 * Hands the session id and web token to the repository and returns its task unchanged, so a
 * failure reaches the caller as a result value.
 */
#pragma once

#include "auth_domain/repositories/auth_repository.h"
#include "auth_domain/usecases/wait_qr_login_use_case.h"
#include "common/use_case.h"

namespace auth_domain {

// Ends a QR sign-in session from this side.
class CancelQrLoginUseCase : public common::UseCase<common::Unit, QrLoginSessionParams> {
public:
    explicit CancelQrLoginUseCase(std::shared_ptr<AuthRepository> repository) : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<common::Unit>> call(QrLoginSessionParams params) override {
        return m_repository->cancelQrLogin(params.qrSessionId, params.qrWebToken);
    }

private:
    // Shared ownership keeps the repository alive as long as this use case.
    std::shared_ptr<AuthRepository> m_repository;
};

}  // namespace auth_domain
