/*
 * Turns a Google sign-in into one AuthRepository call, with the domain name from the caller and
 * the return address from the configured hosts.
 */
#pragma once

#include "auth_domain/repositories/auth_repository.h"
#include "common/http/api_hosts.h"
#include "common/use_case.h"

namespace auth_domain {

struct InitGoogleAuthUseCaseParams {
    QString domainName;
    QString redirectUri;
};

// Starts a Google sign-in; the provider returns to the program's deep-link address.
class InitGoogleAuthUseCase : public common::UseCase<SocialProviderEntity, InitGoogleAuthUseCaseParams> {
public:
    explicit InitGoogleAuthUseCase(std::shared_ptr<AuthRepository> repository) : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<SocialProviderEntity>> call(InitGoogleAuthUseCaseParams params) override {
        // params ends when this function returns, so the repository's task must own its strings if
        // it reads them after suspending.
        return m_repository->initGoogleAuth(params.domainName, common::ApiUrl::hosts().deepLink);
    }

private:
    std::shared_ptr<AuthRepository> m_repository;
};

}  // namespace auth_domain
