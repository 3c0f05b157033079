/*
 * Offers the user list to the domain layer as entities in a common::Result.
 */
#pragma once

#include <memory>

#include "tms_data/api/users_api_service.h"
#include "tms_domain/repositories/users_repository.h"

namespace tms_data {

class UsersRepositoryImpl : public tms_domain::UsersRepository {
public:
    explicit UsersRepositoryImpl(std::shared_ptr<UsersApiService> api) : m_api(std::move(api)) {}

    // The search is a plain string here but optional in the service, so the choice to leave the
    // parameter out falls to this method.
    QCoro::Task<common::Result<tms_domain::UsersPageEntity>> getUsers(qint64 page, QString search) override;

private:
    std::shared_ptr<UsersApiService> m_api;
};

}  // namespace tms_data
