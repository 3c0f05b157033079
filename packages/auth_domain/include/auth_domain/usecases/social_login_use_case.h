#pragma once

#include "auth_domain/repositories/auth_repository.h"
#include "common/http/api_hosts.h"
#include "common/use_case.h"

namespace auth_domain {

struct SocialLoginUseCaseParams {
    QString authorizationCode;
    QString state;
    QString redirectUri;
    QString provider;
};

// Finishes a social sign-in with the code the provider returned; the tokens are stored on success.
class SocialLoginUseCase : public common::UseCase<common::Unit, SocialLoginUseCaseParams> {
public:
    explicit SocialLoginUseCase(std::shared_ptr<AuthRepository> repository) : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<common::Unit>> call(SocialLoginUseCaseParams params) override {
        return m_repository->socialSignIn(params.authorizationCode, params.state, common::ApiUrl::hosts().deepLink,
                                          params.provider);
    }

private:
    std::shared_ptr<AuthRepository> m_repository;
};

}  // namespace auth_domain
