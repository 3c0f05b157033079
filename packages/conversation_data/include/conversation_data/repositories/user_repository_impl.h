#pragma once

#include <memory>

#include "common/storage/secure_storage.h"
#include "conversation_data/api/user_api_service.h"
#include "conversation_domain/repositories/user_repository.h"

namespace conversation_data {

// The organisation's users: each call reads the current organisation anew
// from the key "organization_id" of the "public_storage" store and asks the
// core service for one page. What goes wrong, a failing store included,
// comes back as a failure.
class UserRepositoryImpl : public conversation_domain::UserRepository {
public:
    UserRepositoryImpl(std::shared_ptr<UserApiService> api, common::SecureStoragePtr publicStorage)
        : m_api(std::move(api)), m_storage(std::move(publicStorage)) {}

    QCoro::Task<common::Result<conversation_domain::UsersPageEntity>> getUsers(std::optional<qint64> page,
                                                                               std::optional<QString> search) override;

private:
    std::shared_ptr<UserApiService> m_api;
    common::SecureStoragePtr m_storage;
};

}  // namespace conversation_data
