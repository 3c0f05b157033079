#pragma once

#include "common/use_case.h"
#include "tms_domain/repositories/users_repository.h"

namespace tms_domain {

struct GetUsersUseCaseParams {
    qint64 page = 1;
    QString search;  // may be empty
};

// One page of the users the assignee picker offers.
class GetUsersUseCase : public common::UseCase<UsersPageEntity, GetUsersUseCaseParams> {
public:
    explicit GetUsersUseCase(std::shared_ptr<UsersRepository> repository) : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<UsersPageEntity>> call(GetUsersUseCaseParams params) override {
        return m_repository->getUsers(params.page, params.search);
    }

private:
    std::shared_ptr<UsersRepository> m_repository;
};

}  // namespace tms_domain
