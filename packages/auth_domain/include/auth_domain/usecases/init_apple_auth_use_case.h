/*
 * Passes an Apple sign-in for a domain to AuthRepository and returns the repository's task as it
 * is, so the entity or the failure reaches the caller unchanged.
 */
#pragma once

#include "auth_domain/repositories/auth_repository.h"
#include "common/http/api_hosts.h"
#include "common/use_case.h"

namespace auth_domain {

struct InitAppleAuthUseCaseParams {
    QString domainName;
    QString redirectUri;
};

// Starts an Apple sign-in; the provider returns to the program's deep-link address.
class InitAppleAuthUseCase : public common::UseCase<SocialProviderEntity, InitAppleAuthUseCaseParams> {
public:
    explicit InitAppleAuthUseCase(std::shared_ptr<AuthRepository> repository) : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<SocialProviderEntity>> call(InitAppleAuthUseCaseParams params) override {
        // The return address is read from the configured hosts at each call, not kept from
        // construction.
        return m_repository->initAppleAuth(params.domainName, common::ApiUrl::hosts().deepLink);
    }

private:
    std::shared_ptr<AuthRepository> m_repository;
};

}  // namespace auth_domain
