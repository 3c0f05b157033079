/*
 * Searches users page by page through the API service, with exceptions turned into failures by
 * tmsGuarded.
 */
#include "tms_data/repositories/users_repository_impl.h"

#include "tms_data/dto/tms_mappers.h"
#include "tms_guard.h"

namespace tms_data {

using common::Result;
using namespace tms_domain;

QCoro::Task<Result<UsersPageEntity>> UsersRepositoryImpl::getUsers(qint64 page, QString search) {
    return tmsGuarded<UsersPageEntity>(
        QStringLiteral("getUsers"), [api = m_api, page, search]() -> QCoro::Task<UsersPageEntity> {
            // A search of only spaces counts as none, so "  " sends no search parameter, while "
            // ann " searches for "ann".
            const QString trimmed = search.trimmed();
            const UsersPageApiDto answer =
                co_await api->getUsers(page, trimmed.isEmpty() ? std::nullopt : std::optional(trimmed));
            co_return toEntity(answer);
        });
}

}  // namespace tms_data
