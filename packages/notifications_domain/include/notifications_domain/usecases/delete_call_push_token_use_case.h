#pragma once

#include "common/use_case.h"
#include "notifications_domain/repositories/notifications_repository.h"

namespace notifications_domain {

// Removes the call push token; the parameter is the token.
class DeleteCallPushTokenUseCase : public common::UseCase<common::Unit, QString> {
public:
    explicit DeleteCallPushTokenUseCase(std::shared_ptr<NotificationsRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<common::Unit>> call(QString params) override {
        return m_repository->deleteCallPushToken(params);
    }

private:
    std::shared_ptr<NotificationsRepository> m_repository;
};

}  // namespace notifications_domain
