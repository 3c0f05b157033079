#pragma once

#include <memory>

#include <QHash>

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

    // The user's top-level groups, each with its sub-groups and contacts (a
    // group without linked contacts with those stored as having come with it).
    virtual common::Stream<QList<domain::GroupEntity>> streamGroups(QString userId) = 0;
    // Replaces the stored groups by the given ones and their sub-groups in
    // one transaction; an empty list changes nothing.
    virtual QCoro::Task<> insertGroups(QList<domain::GroupEntity> groups) = 0;
    // As insertGroups, and in the same transaction, for each group and
    // sub-group, the stored contacts that came with it in the answer's order
    // as its page at offset 0 (one not stored is left out: the contact list
    // stores the contacts).
    virtual QCoro::Task<> insertGroupsWithContacts(QList<domain::GroupEntity> groups) = 0;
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
    QCoro::Task<> insertGroupsWithContacts(QList<domain::GroupEntity> groups) override;
    QCoro::Task<> addGroup(domain::GroupEntity group) override;
    QCoro::Task<> updateGroup(domain::GroupEntity group) override;
    QCoro::Task<> removeGroup(qint64 groupId) override;

private:
    // What insertGroupsWithContacts wrote last (read and written only inside
    // the store's transactions); any other write of the groups forgets it.
    struct Linked {
        qint64 rows = -1;  // the stored groups' count after it
        QList<domain::GroupEntity> groups;
        QHash<qint64, QList<qint64>> pages;  // a group's first contacts
    };

    std::shared_ptr<store::Store> m_store;
    std::shared_ptr<Linked> m_lastLinked = std::make_shared<Linked>();
};

// Reads, in the same transaction, what the group mapping follows: the
// sub-groups' contacts, and every contact's groups with their counts.
void readGroupTrees(store::Transaction& tx, QList<GroupBox>& groups);

}  // namespace data
