/*
 * Forwards a page number and an ssoId to the repository, which does the paging; the answer comes
 * back unchanged.
 */
#pragma once

#include "common/use_case.h"
#include "notifications_domain/repositories/notifications_repository.h"

namespace notifications_domain {

struct GetNotificationsParams {
    QString ssoId;
    // The default gives the first page to a caller that sets nothing but ssoId. The range is not
    // checked here.
    qint64 page = 1;
};

// One page of the user's notifications; the first page is 1.
class GetNotificationsUseCase : public common::UseCase<NotificationsPageEntity, GetNotificationsParams> {
public:
    explicit GetNotificationsUseCase(std::shared_ptr<NotificationsRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<NotificationsPageEntity>> call(GetNotificationsParams params) override {
        return m_repository->getNotifications(params.page, params.ssoId);
    }

private:
    std::shared_ptr<NotificationsRepository> m_repository;
};

}  // namespace notifications_domain
