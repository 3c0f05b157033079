#pragma once

#include <memory>

#include "data/modules/groups/api/group_api_service.h"
#include "data/modules/groups/local/group_local_source.h"
#include "domain/modules/groups/repositories/group_repository.h"

namespace data {

// Its remote operations log their failures as "get error here " (the list),
// "addGroup impl ", "get error on edit " and "editGroup impl " (the
// details); a removal logs nothing.
class GroupRepositoryImpl : public domain::GroupRepository {
public:
    GroupRepositoryImpl(std::shared_ptr<GroupApiService> api, std::shared_ptr<GroupLocalSource> local)
        : m_api(std::move(api)), m_local(std::move(local)) {}

    QCoro::Task<common::Result<QList<domain::GroupEntity>>> getGroups(bool withContacts) override;
    QCoro::Task<common::Result<domain::GroupEntity>> addGroup(QString title, qint64 parent, bool isPublic) override;
    QCoro::Task<common::Result<domain::GroupEntity>> editGroup(QString title, qint64 groupId, bool isPublic) override;
    QCoro::Task<common::Result<domain::GroupEntity>> getGroupDetails(qint64 groupId) override;
    QCoro::Task<common::Result<common::Unit>> removeGroup(qint64 groupId) override;

    QCoro::Task<> addGroupToDb(domain::GroupEntity group) override { return m_local->addGroup(std::move(group)); }
    QCoro::Task<> updateDbGroup(domain::GroupEntity group) override { return m_local->updateGroup(std::move(group)); }
    QCoro::Task<> removeDbGroup(qint64 groupId) override { return m_local->removeGroup(groupId); }
    QCoro::Task<> insertGroupsToDb(QList<domain::GroupEntity> groups) override {
        return m_local->insertGroups(std::move(groups));
    }
    QCoro::Task<> insertGroupsWithContactsToDb(QList<domain::GroupEntity> groups) override {
        return m_local->insertGroupsWithContacts(std::move(groups));
    }
    common::Stream<QList<domain::GroupEntity>> streamGroupsFromDb(QString userId) override {
        return m_local->streamGroups(std::move(userId));
    }

private:
    std::shared_ptr<GroupApiService> m_api;
    std::shared_ptr<GroupLocalSource> m_local;
};

}  // namespace data
