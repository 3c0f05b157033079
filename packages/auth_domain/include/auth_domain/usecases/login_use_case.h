#pragma once

#include "auth_domain/repositories/auth_repository.h"
#include "common/use_case.h"

namespace auth_domain {

struct LoginParams {
    QString username;
    QString password;
    QString domainName;
};

// Signs in with user name and password; the tokens are stored on success.
class LoginUseCase : public common::UseCase<common::Unit, LoginParams> {
public:
    explicit LoginUseCase(std::shared_ptr<AuthRepository> repository) : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<common::Unit>> call(LoginParams params) override {
        return m_repository->login(params.username, params.password, params.domainName);
    }

private:
    std::shared_ptr<AuthRepository> m_repository;
};

}  // namespace auth_domain
