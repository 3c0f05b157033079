/*
 * Opens a QR sign-in session through AuthRepository; WaitQrLoginUseCase then polls such a session.
 */
#pragma once

#include <optional>

#include "auth_domain/repositories/auth_repository.h"
#include "common/use_case.h"

namespace auth_domain {

struct StartQrLoginParams {
    // nullopt means that no domain was given; it is passed on as nullopt and not turned into an
    // empty string, so the repository can tell the two apart.
    std::optional<QString> domainName;
};

// Starts a QR sign-in that another, signed-in device approves.
class StartQrLoginUseCase : public common::UseCase<QrLoginSessionEntity, StartQrLoginParams> {
public:
    explicit StartQrLoginUseCase(std::shared_ptr<AuthRepository> repository) : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<QrLoginSessionEntity>> call(StartQrLoginParams params) override {
        return m_repository->startQrLogin(params.domainName);
    }

private:
    std::shared_ptr<AuthRepository> m_repository;
};

}  // namespace auth_domain
