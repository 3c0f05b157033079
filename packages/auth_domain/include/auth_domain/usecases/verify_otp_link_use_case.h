#pragma once

#include "auth_domain/repositories/auth_repository.h"
#include "common/use_case.h"

namespace auth_domain {

struct VerifyOtpLinkParams {
    QString linkToken;
    QString otpAccessToken;
};

// Signs in with the token of the e-mailed link; the tokens are stored on success.
class VerifyOtpLinkUseCase : public common::UseCase<AccessTokenEntity, VerifyOtpLinkParams> {
public:
    explicit VerifyOtpLinkUseCase(std::shared_ptr<AuthRepository> repository) : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<AccessTokenEntity>> call(VerifyOtpLinkParams params) override {
        return m_repository->verifyOtpLinkAuth(params.linkToken, params.otpAccessToken);
    }

private:
    std::shared_ptr<AuthRepository> m_repository;
};

}  // namespace auth_domain
