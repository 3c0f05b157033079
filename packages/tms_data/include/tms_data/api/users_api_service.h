#pragma once

#include <optional>

#include <qcoro/qcorotask.h>

#include "common/http/http_client.h"
#include "tms_data/dto/tms_user_dtos.h"

namespace tms_data {

// The task service's user list, on a "tms_dio" client.
class UsersApiService {
public:
    explicit UsersApiService(common::HttpClientPtr client) : m_client(std::move(client)) {}

    // Without a search text no "search" parameter is sent.
    QCoro::Task<UsersPageApiDto> getUsers(qint64 page, std::optional<QString> search);

private:
    common::HttpClientPtr m_client;
};

}  // namespace tms_data
