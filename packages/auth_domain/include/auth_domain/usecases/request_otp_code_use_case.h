/*
 * Forwards a user name and a domain to AuthRepository as the first step of a one-time-code
 * sign-in, which VerifyOtpCodeUseCase or VerifyOtpLinkUseCase then completes.
 */
#pragma once

#include "auth_domain/repositories/auth_repository.h"
#include "common/use_case.h"

namespace auth_domain {

struct RequestOtpCodeParams {
    QString username;
    QString domainName;
};

// Asks for an e-mail one-time code (and sign-in link).
class RequestOtpCodeUseCase : public common::UseCase<OtpRequestEntity, RequestOtpCodeParams> {
public:
    explicit RequestOtpCodeUseCase(std::shared_ptr<AuthRepository> repository) : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<OtpRequestEntity>> call(RequestOtpCodeParams params) override {
        // Nothing is checked here: an empty user name or domain reaches the repository as it is.
        return m_repository->requestOtpCodeAuth(params.username, params.domainName);
    }

private:
    std::shared_ptr<AuthRepository> m_repository;
};

}  // namespace auth_domain
