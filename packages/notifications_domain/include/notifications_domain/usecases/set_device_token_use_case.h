/*
 * Forwards a push token and an ssoId to the repository and returns its result as it stands.
 */
#pragma once

#include "common/use_case.h"
#include "notifications_domain/repositories/notifications_repository.h"

namespace notifications_domain {

struct SetDeviceTokenParams {
    QString token;
    QString ssoId;
};

// Registers the device's push token.
class SetDeviceTokenUseCase : public common::UseCase<common::Unit, SetDeviceTokenParams> {
public:
    explicit SetDeviceTokenUseCase(std::shared_ptr<NotificationsRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<common::Unit>> call(SetDeviceTokenParams params) override {
        // Both arguments are QString, so swapping them would still compile: the token goes first,
        // then the ssoId.
        return m_repository->setFirebaseToken(params.token, params.ssoId);
    }

private:
    std::shared_ptr<NotificationsRepository> m_repository;
};

}  // namespace notifications_domain
