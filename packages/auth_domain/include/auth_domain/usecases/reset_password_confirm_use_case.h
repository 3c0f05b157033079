/*
 * Passes a new password, its repetition and the reset token to AuthRepository as the closing step
 * of a password reset.
 */
#pragma once

#include "auth_domain/repositories/auth_repository.h"
#include "common/use_case.h"

namespace auth_domain {

struct ResetPasswordConfirmParams {
    QString confirmPassword;
    QString password;
    QString resetToken;
};

// Sets the new password with the token of the reset link.
class ResetPasswordConfirmUseCase : public common::UseCase<common::Unit, ResetPasswordConfirmParams> {
public:
    explicit ResetPasswordConfirmUseCase(std::shared_ptr<AuthRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<common::Unit>> call(ResetPasswordConfirmParams params) override {
        // The password goes first here, while the struct declares confirmPassword first; all three
        // are QString, so a swap would still compile. The two passwords are not compared here.
        return m_repository->changePassword(params.password, params.confirmPassword, params.resetToken);
    }

private:
    std::shared_ptr<AuthRepository> m_repository;
};

}  // namespace auth_domain
