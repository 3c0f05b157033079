#pragma once

#include <optional>

#include <qcoro/qcorotask.h>

#include "common/http/http_client.h"
#include "conversation_data/models/user_api_dto.h"

namespace conversation_data {

// The core service's list of organisation users, on a "coreDio" client.
// Errors reach the caller as the client raises them.
class UserApiService {
public:
    explicit UserApiService(common::HttpClientPtr client) : m_client(std::move(client)) {}

    // GET "users/" with "page", "search" and "organization", each only when given.
    QCoro::Task<UsersPageApiDto> getUsers(std::optional<qint64> organization, std::optional<qint64> page,
                                          std::optional<QString> search);

private:
    common::HttpClientPtr m_client;
};

}  // namespace conversation_data
