/*
 * Completes the passkey sign-in that InitPasskeyAuthUseCase begins, by handing the challenge id
 * and the authenticator's answer to AuthRepository.
 */
#pragma once

#include <optional>

#include "auth_domain/repositories/auth_repository.h"
#include "common/use_case.h"

namespace auth_domain {

struct VerifyPasskeyAuthUseCaseParams {
    std::optional<QString> passkeyChallengeId;
    QString credentialJson;
};

// Signs in with the authenticator's assertion; the tokens are stored on success.
class VerifyPasskeyAuthUseCase : public common::UseCase<common::Unit, VerifyPasskeyAuthUseCaseParams> {
public:
    explicit VerifyPasskeyAuthUseCase(std::shared_ptr<AuthRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<common::Unit>> call(VerifyPasskeyAuthUseCaseParams params) override {
        // The credential travels as unparsed text, so malformed JSON is not noticed at this point.
        // A missing challenge id is likewise forwarded as nullopt instead of stopping the call.
        return m_repository->verifyPassKeyAuth(params.passkeyChallengeId, params.credentialJson);
    }

private:
    std::shared_ptr<AuthRepository> m_repository;
};

}  // namespace auth_domain
