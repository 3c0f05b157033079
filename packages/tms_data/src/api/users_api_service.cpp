/*
 * Fetches one page of users over HTTP and parses the response data into a DTO.
 */
#include "tms_data/api/users_api_service.h"

#include "tms_data/api/tms_query.h"

namespace tms_data {

QCoro::Task<UsersPageApiDto> UsersApiService::getUsers(qint64 page, std::optional<QString> search) {
    // Without a search, tmsQuery drops that entry and only page is sent.
    const auto response = co_await m_client->get(QStringLiteral("users/users/"),
                                                 tmsQuery({{"page", QString::number(page)}, {"search", search}}));
    co_return UsersPageApiDto::fromJson(response.data);
}

}  // namespace tms_data
