/*
 * Fetches one page of users, narrowed to the organization whose id is kept in the storage, and
 * turns the answer into an entity.
 */
#include "conversation_data/repositories/user_repository_impl.h"

#include "common/repository_guard.h"

namespace conversation_data {

using common::Result;
using conversation_domain::UsersPageEntity;

QCoro::Task<Result<UsersPageEntity>> UserRepositoryImpl::getUsers(std::optional<qint64> page,
                                                                  std::optional<QString> search) {
    return common::guarded<UsersPageEntity>(
        {}, [api = m_api, storage = m_storage, page, search]() -> QCoro::Task<UsersPageEntity> {
            const std::optional<QString> stored = co_await storage->read(QStringLiteral("organization_id"));
            bool ok = false;
            // A stored "42" is passed as 42, while a missing or non-numeric value leaves ok false
            // and the request goes out without an organization.
            const qint64 id = stored.value_or(QString()).toLongLong(&ok);
            const UsersPageApiDto answer = co_await api->getUsers(ok ? std::optional(id) : std::nullopt, page, search);
            co_return answer.toEntity();
        });
}

}  // namespace conversation_data
