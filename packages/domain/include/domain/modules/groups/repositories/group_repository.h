#pragma once

#include <qcoro/qcorotask.h>

#include "common/result.h"
#include "common/stream.h"
#include "domain/modules/contacts/entities/contact_entity.h"

namespace domain {

// Groups on the relationship service, the source of truth, and in the
// relationship store, a cache the screens watch.
class GroupRepository {
public:
    virtual ~GroupRepository() = default;

    // The first page (100) of the user's groups, with their contacts when asked.
    virtual QCoro::Task<common::Result<QList<GroupEntity>>> getGroups(bool withContacts) = 0;
    // A top-level group for a parent of 0.
    virtual QCoro::Task<common::Result<GroupEntity>> addGroup(QString title, qint64 parent, bool isPublic) = 0;
    virtual QCoro::Task<common::Result<GroupEntity>> editGroup(QString title, qint64 groupId, bool isPublic) = 0;
    virtual QCoro::Task<common::Result<GroupEntity>> getGroupDetails(qint64 groupId) = 0;
    virtual QCoro::Task<common::Result<common::Unit>> removeGroup(qint64 groupId) = 0;

    virtual QCoro::Task<> addGroupToDb(GroupEntity group) = 0;
    // Fails when the group is not stored.
    virtual QCoro::Task<> updateDbGroup(GroupEntity group) = 0;
    virtual QCoro::Task<> removeDbGroup(qint64 groupId) = 0;
    virtual QCoro::Task<> insertGroupsToDb(QList<GroupEntity> groups) = 0;
    // The groups with the stored contacts that came with them, for the
    // contacts tab to show before the service answers.
    virtual QCoro::Task<> insertGroupsWithContactsToDb(QList<GroupEntity> groups) = 0;
    // The stored top-level groups of the user, with their sub-groups and contacts.
    virtual common::Stream<QList<GroupEntity>> streamGroupsFromDb(QString userId) = 0;
};

}  // namespace domain
