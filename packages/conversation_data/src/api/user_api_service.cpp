/*
 * Fetches one page of users through m_client and parses the answer as a UsersPageApiDto, leaving
 * failures to the caller.
 */
#include "conversation_data/api/user_api_service.h"

namespace conversation_data {

QCoro::Task<UsersPageApiDto> UserApiService::getUsers(std::optional<qint64> organization, std::optional<qint64> page,
                                                      std::optional<QString> search) {
    QList<QPair<QString, QString>> query;
    // Presence is tested, not the value, so page 0 or an empty search text is still sent.
    if (page) query.append({QStringLiteral("page"), QString::number(*page)});
    if (search) query.append({QStringLiteral("search"), *search});
    if (organization) query.append({QStringLiteral("organization"), QString::number(*organization)});
    const auto response = co_await m_client->get(QStringLiteral("users/"), std::move(query));
    co_return UsersPageApiDto::fromJson(response.data);
}

}  // namespace conversation_data
