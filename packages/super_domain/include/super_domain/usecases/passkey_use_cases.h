/*
 * Registers a passkey in two steps through a shared CurrentUserRepository: the init use case asks
 * for the registration data by name, and the verify use case hands in the authenticator's
 * response. Both return the repository's task as it is, so a failure reaches the caller in the
 * Result made there.
 */
#pragma once

#include "super_domain/usecases/current_user_use_cases.h"

namespace super_domain {

struct InitRegisterPasskeyUseCaseParams {
    QString name;
};
struct VerifyRegisterPasskeyUseCaseParams {
    QString name;
    QString credential;  // the authenticator's registration response as JSON text
};

class InitRegisterPasskeyUseCase : public common::UseCase<PasskeyRegisterEntity, InitRegisterPasskeyUseCaseParams> {
public:
    explicit InitRegisterPasskeyUseCase(CurrentUserRepositoryPtr repository) : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<PasskeyRegisterEntity>> call(InitRegisterPasskeyUseCaseParams params) override {
        return m_repository->initRegisterPassKeyAuth(params.name);
    }

private:
    CurrentUserRepositoryPtr m_repository;
};

class VerifyRegisterPasskeyUseCase : public common::UseCase<common::Unit, VerifyRegisterPasskeyUseCaseParams> {
public:
    explicit VerifyRegisterPasskeyUseCase(CurrentUserRepositoryPtr repository) : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<common::Unit>> call(VerifyRegisterPasskeyUseCaseParams params) override {
        // The repository takes the credential before the name, the reverse of the struct; both are
        // QString, so a swap would still compile.
        return m_repository->verifyRegisterPassKeyAuth(params.credential, params.name);
    }

private:
    CurrentUserRepositoryPtr m_repository;
};

}  // namespace super_domain
