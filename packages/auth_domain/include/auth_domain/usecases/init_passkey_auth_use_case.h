/*
 * Fetches passkey challenge data through AuthRepository, as the entity type that
 * PasskeyAssertionRequest::fromChallenge turns into a request for the authenticator.
 */
#pragma once

#include "auth_domain/repositories/auth_repository.h"
#include "common/use_case.h"

namespace auth_domain {

// Empty because UseCase takes a parameter type while this step needs no input.
struct InitPasskeyAuthUseCaseParams {};

// Asks for the challenge of a passkey sign-in.
class InitPasskeyAuthUseCase : public common::UseCase<PasskeyResponseEntity, InitPasskeyAuthUseCaseParams> {
public:
    explicit InitPasskeyAuthUseCase(std::shared_ptr<AuthRepository> repository) : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<PasskeyResponseEntity>> call(InitPasskeyAuthUseCaseParams) override {
        return m_repository->initPassKeyAuth();
    }

private:
    std::shared_ptr<AuthRepository> m_repository;
};

}  // namespace auth_domain
