/*
 * Carries one page of users; a default-made page is empty, counts 0 and reports no more.
 */
#pragma once

#include <QList>

#include "tms_domain/entities/tms_user_entity.h"

namespace tms_domain {

struct UsersPageEntity {
    qint64 count = 0;
    bool hasMore = false;
    QList<TmsUserEntity> users;

    bool operator==(const UsersPageEntity&) const = default;
    QString toString() const;
};

}  // namespace tms_domain
