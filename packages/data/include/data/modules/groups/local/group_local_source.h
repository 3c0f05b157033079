#pragma once

#include <memory>

#include <qcoro/qcorotask.h>

#include "common/stream.h"
#include "data/models/box/contacts/contact_boxes.h"
#include "domain/modules/contacts/entities/contact_entity.h"
#include "store/store.h"

namespace data {

// The groups of the relationship store.
class GroupLocalSource {
public:
    virtual ~GroupLocalSource() = default;

    // The user's top-level groups, each with its sub-groups and contacts.
    virtual common::Stream<QList<domain::GroupEntity>> streamGroups(QString userId) = 0;
    // Replaces the stored groups by the given ones and their sub-groups in
    // one transaction; an empty list changes nothing.
    virtual QCoro::Task<> insertGroups(QList<domain::GroupEntity> groups) = 0;
    // Stores a new group with those of its sub-groups that name it as parent.
    virtual QCoro::Task<> addGroup(domain::GroupEntity group) = 0;
    // Overwrites the stored group; fails when there is none.
    virtual QCoro::Task<> updateGroup(domain::GroupEntity group) = 0;
    // The group's row only: its sub-groups' rows stay.
    virtual QCoro::Task<> removeGroup(qint64 groupId) = 0;
};

class GroupLocalSourceImpl : public GroupLocalSource {
public:
    explicit GroupLocalSourceImpl(std::shared_ptr<store::Store> store) : m_store(std::move(store)) {}

    common::Stream<QList<domain::GroupEntity>> streamGroups(QString userId) override;
    QCoro::Task<> insertGroups(QList<domain::GroupEntity> groups) override;
    QCoro::Task<> addGroup(domain::GroupEntity group) override;
    QCoro::Task<> updateGroup(domain::GroupEntity group) override;
    QCoro::Task<> removeGroup(qint64 groupId) override;

private:
    std::shared_ptr<store::Store> m_store;
};

// Reads, in the same transaction, what the group mapping follows: the
// sub-groups' contacts, and every contact's groups with their counts.
void readGroupTrees(store::Transaction& tx, QList<GroupBox>& groups);

}  // namespace data
