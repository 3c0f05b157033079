#pragma once

#include <qcoro/qcorotask.h>

#include "common/result.h"
#include "tms_domain/entities/users_page_entity.h"

namespace tms_domain {

// The users of the task service. Failures come back as values.
class UsersRepository {
public:
    virtual ~UsersRepository() = default;

    // One page of users; a blank `search` searches for nothing.
    virtual QCoro::Task<common::Result<UsersPageEntity>> getUsers(qint64 page, QString search) = 0;
};

}  // namespace tms_domain
