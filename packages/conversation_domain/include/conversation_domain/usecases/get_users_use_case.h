#pragma once

#include <memory>
#include <optional>

#include "common/use_case.h"
#include "conversation_domain/repositories/user_repository.h"

namespace conversation_domain {

struct GetUsersUseCaseParams {
    std::optional<qint64> page;     // the `next` of the page the caller holds
    std::optional<QString> search;  // none searches for nothing

    bool operator==(const GetUsersUseCaseParams&) const = default;
};

// One page of the organisation's users for the colleague pickers and chat info.
class GetUsersUseCase : public common::UseCase<UsersPageEntity, GetUsersUseCaseParams> {
public:
    explicit GetUsersUseCase(std::shared_ptr<UserRepository> repository) : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<UsersPageEntity>> call(GetUsersUseCaseParams params) override {
        return m_repository->getUsers(params.page, std::move(params.search));
    }

private:
    std::shared_ptr<UserRepository> m_repository;
};

}  // namespace conversation_domain
