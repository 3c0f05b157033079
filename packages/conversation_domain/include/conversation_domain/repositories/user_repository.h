#pragma once

#include <optional>

#include <qcoro/qcorotask.h>

#include "common/result.h"
#include "conversation_domain/entities/user_entity.h"

namespace conversation_domain {

// The people of the current organisation, served by the core service.
class UserRepository {
public:
    virtual ~UserRepository() = default;

    // One page of users, optionally of a given page number and matching a
    // search text; a failure or the page, never a throw.
    virtual QCoro::Task<common::Result<UsersPageEntity>> getUsers(std::optional<qint64> page,
                                                                  std::optional<QString> search) = 0;
};

}  // namespace conversation_domain
