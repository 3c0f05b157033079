#pragma once

#include "auth_domain/repositories/auth_repository.h"
#include "common/http/api_hosts.h"
#include "common/use_case.h"

namespace auth_domain {

struct InitEntraIdAuthUseCaseParams {
    QString domainName;
    QString redirectUri;
};

// Starts a Microsoft Entra ID sign-in; the provider returns to the program's deep-link address.
class InitEntraIdAuthUseCase : public common::UseCase<SocialProviderEntity, InitEntraIdAuthUseCaseParams> {
public:
    explicit InitEntraIdAuthUseCase(std::shared_ptr<AuthRepository> repository) : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<SocialProviderEntity>> call(InitEntraIdAuthUseCaseParams params) override {
        return m_repository->initEntraAuth(params.domainName, common::ApiUrl::hosts().deepLink);
    }

private:
    std::shared_ptr<AuthRepository> m_repository;
};

}  // namespace auth_domain
