#pragma once

#include "auth_domain/repositories/auth_repository.h"
#include "common/use_case.h"

namespace auth_domain {

// Asks for a password-reset mail; the parameter is the e-mail address.
class ResetPasswordUseCase : public common::UseCase<QString, QString> {
public:
    explicit ResetPasswordUseCase(std::shared_ptr<AuthRepository> repository) : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<QString>> call(QString params) override { return m_repository->resetPassword(params); }

private:
    std::shared_ptr<AuthRepository> m_repository;
};

}  // namespace auth_domain
