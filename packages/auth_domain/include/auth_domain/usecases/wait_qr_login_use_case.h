/*
 * Asks AuthRepository once for the state of a QR sign-in session and returns its answer unchanged.
 */
#pragma once

#include "auth_domain/repositories/auth_repository.h"
#include "common/use_case.h"

namespace auth_domain {

struct QrLoginSessionParams {
    QString qrSessionId;
    QString qrWebToken;
};

// One poll of a QR sign-in session.
class WaitQrLoginUseCase : public common::UseCase<QrLoginResultEntity, QrLoginSessionParams> {
public:
    explicit WaitQrLoginUseCase(std::shared_ptr<AuthRepository> repository) : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<QrLoginResultEntity>> call(QrLoginSessionParams params) override {
        // There is no loop or delay here: a caller that wants to follow the session until it ends
        // has to call again and set the pace itself.
        return m_repository->waitQrLogin(params.qrSessionId, params.qrWebToken);
    }

private:
    std::shared_ptr<AuthRepository> m_repository;
};

}  // namespace auth_domain
