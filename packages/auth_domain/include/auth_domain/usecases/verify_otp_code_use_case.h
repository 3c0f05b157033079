#pragma once

#include "auth_domain/repositories/auth_repository.h"
#include "common/use_case.h"

namespace auth_domain {

struct VerifyOtpCodeParams {
    QString otpCode;
    QString otpAccessToken;
};

// Signs in with the e-mailed code; the tokens are stored on success.
class VerifyOtpCodeUseCase : public common::UseCase<common::Unit, VerifyOtpCodeParams> {
public:
    explicit VerifyOtpCodeUseCase(std::shared_ptr<AuthRepository> repository) : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<common::Unit>> call(VerifyOtpCodeParams params) override {
        return m_repository->verifyOtpCodeAuth(params.otpCode, params.otpAccessToken);
    }

private:
    std::shared_ptr<AuthRepository> m_repository;
};

}  // namespace auth_domain
