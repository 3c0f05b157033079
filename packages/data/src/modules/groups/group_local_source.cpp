#include "data/modules/groups/local/group_local_source.h"

#include <QHash>
#include <QSet>

#include "common/logger.h"
#include "data/modules/contacts/mappers/contact_box_mappers.h"
#include "store/store_error.h"

namespace data {

using domain::GroupEntity;
using store::Condition;
using store::Query;
using store::Transaction;

void readGroupTrees(Transaction& tx, QList<GroupBox>& groups) {
    QList<GroupBox*> subgroups;
    for (GroupBox& group : groups)
        for (GroupBox& sub : group.subgroups.targetsForUpdate()) subgroups << &sub;
    tx.resolveLinks(groupBoxSchema(), subgroups);
    QList<ContactBox*> contacts;
    for (GroupBox& group : groups)
        for (ContactBox& contact : group.contacts.targetsForUpdate()) contacts << &contact;
    for (GroupBox* sub : subgroups)
        for (ContactBox& contact : sub->contacts.targetsForUpdate()) contacts << &contact;
    tx.resolveLinks(contactBoxSchema(), contacts);
}

common::Stream<QList<GroupEntity>> GroupLocalSourceImpl::streamGroups(QString userId) {
    const Query query =
        Query().where(Condition::equal(GroupBox_::idUser, userId)).where(Condition::equal(GroupBox_::parent, 0));
    return m_store->watch(groupBoxSchema(), query, [](Transaction& tx, QList<GroupBox>& rows) {
        readGroupTrees(tx, rows);
        // A group without linked contacts shows those that came with it, its
        // stored page at offset 0.
        QHash<qint64, QList<domain::ContactEntity>> first;
        for (ContactsResponseBox& page :
             tx.find(contactsResponseBoxSchema(), Query().where(Condition::equal(ContactsResponseBox_::page, 0)))) {
            QList<ContactBox>& contacts = page.contacts.targetsForUpdate();
            tx.resolveLinks(contactBoxSchema(), contacts);
            QList<domain::ContactEntity>& entities = first[page.groupId.value_or(0)];
            for (const ContactBox& contact : contacts) entities << BoxEntityContactExtension::boxToEntity(contact);
        }
        const auto withFirst = [&first](GroupEntity& group) {
            if (group.contacts.isEmpty() && group.id) group.contacts = first.value(*group.id);
        };
        QList<GroupEntity> groups;
        groups.reserve(rows.size());
        for (const GroupBox& row : rows) {
            GroupEntity group = BoxEntityGroupExtension::boxToEntity(row);
            withFirst(group);
            QList<GroupEntity> subgroups(group.subgroups.begin(), group.subgroups.end());
            for (GroupEntity& sub : subgroups) withFirst(sub);
            group.subgroups = std::move(subgroups);
            groups << std::move(group);
        }
        return groups;
    });
}

namespace {

// Puts the groups and their sub-groups in place of the stored ones, in one
// transaction; their contact links stay as they were. Returns the count of
// stored groups.
qint64 replaceGroups(Transaction& tx, const QList<GroupEntity>& groups) {
    QList<GroupBox> rows;
    QList<GroupBox> subgroupRows;
    QSet<qint64> incoming;
    for (const GroupEntity& group : groups) {
        rows << EntityToDbGroupExtension::entityToBox(group);
        if (rows.last().groupId != 0) incoming.insert(rows.last().groupId);
        for (const GroupBox& sub : rows.last().subgroups.targets()) {
            incoming.insert(sub.groupId);
            subgroupRows << sub;
        }
    }
    // The stored groups the answer no longer names go before anything is written.
    QList<qint64> gone;
    for (qint64 id : tx.findIds(groupBoxSchema().spec()))
        if (!incoming.contains(id)) gone << id;
    tx.removeMany(groupBoxSchema().spec(), gone);
    tx.putMany(groupBoxSchema(), subgroupRows);
    tx.putMany(groupBoxSchema(), rows);
    return tx.count(groupBoxSchema().spec());
}

}  // namespace

QCoro::Task<> GroupLocalSourceImpl::insertGroups(QList<GroupEntity> groups) {
    if (groups.isEmpty()) co_return;
    QStringList subgroupCounts;
    for (const GroupEntity& group : groups) subgroupCounts << QString::number(group.subgroups.size());
    common::consoleLog(QStringLiteral("insert groups %1 [%2]").arg(groups.size()).arg(subgroupCounts.join(u',')));
    const qint64 stored = co_await m_store->write([groups = std::move(groups), last = m_lastLinked](Transaction& tx) {
        last->rows = -1;
        return replaceGroups(tx, groups);
    });
    common::consoleLog(QStringLiteral("after insert ") + QString::number(stored));
}

QCoro::Task<> GroupLocalSourceImpl::insertGroupsWithContacts(QList<GroupEntity> groups) {
    if (groups.isEmpty()) co_return;
    co_await m_store->write([groups = std::move(groups), last = m_lastLinked](Transaction& tx) mutable {
        QHash<qint64, QList<qint64>> pages;
        const auto pageOf = [&tx, &pages](const GroupEntity& group) {
            if (group.id.value_or(0) == 0) return;
            QList<qint64>& ids = pages[*group.id];
            for (const domain::ContactEntity& contact : group.contacts) {
                // The contact list keeps the stored contacts: a group's page
                // names those it has, and a contact not stored is left out.
                const qint64 id = contact.id.value_or(0);
                if (id != 0 && !ids.contains(id) && tx.getRow(contactBoxSchema().spec(), id)) ids << id;
            }
        };
        for (const GroupEntity& group : groups) {
            pageOf(group);
            for (const GroupEntity& sub : group.subgroups) pageOf(sub);
        }
        // The same answer with the same contacts as last written touches
        // nothing, so that the watchers are not told of a change there is not.
        const qint64 rows = tx.count(groupBoxSchema().spec());
        if (last->rows == rows && last->groups == groups && last->pages == pages) return;
        last->rows = replaceGroups(tx, groups);
        // Each group's first contacts as its stored page at offset 0, the
        // page that comes with the group (later pages start past it).
        tx.removeMany(contactsResponseBoxSchema().spec(),
                      tx.findIds(contactsResponseBoxSchema().spec(),
                                 Query().where(Condition::equal(ContactsResponseBox_::page, 0))));
        for (auto page = pages.cbegin(); page != pages.cend(); ++page) {
            ContactsResponseBox row;
            row.groupId = page.key();
            row.page = 0;
            row.contacts.replace(*page);
            tx.put(contactsResponseBoxSchema(), row);
        }
        last->groups = std::move(groups);
        last->pages = std::move(pages);
    });
}

QCoro::Task<> GroupLocalSourceImpl::addGroup(GroupEntity group) {
    co_await m_store->write([group = std::move(group), last = m_lastLinked](Transaction& tx) {
        last->rows = -1;
        GroupBox row = EntityToDbGroupExtension::entityToBox(group);
        QList<qint64> own;
        for (GroupBox sub : row.subgroups.targets()) {
            if (sub.parent != row.groupId) continue;
            tx.put(groupBoxSchema(), sub);
            own << sub.groupId;
        }
        row.subgroups.replace(own);
        tx.put(groupBoxSchema(), row);
    });
}

QCoro::Task<> GroupLocalSourceImpl::updateGroup(GroupEntity group) {
    co_await m_store->write([group = std::move(group), last = m_lastLinked](Transaction& tx) {
        last->rows = -1;
        GroupBox row = EntityToDbGroupExtension::entityToBox(group);
        if (row.groupId == 0 || !tx.getRow(groupBoxSchema().spec(), row.groupId))
            throw store::StoreError(QStringLiteral("no stored group to update"));
        tx.put(groupBoxSchema(), row);
    });
}

QCoro::Task<> GroupLocalSourceImpl::removeGroup(qint64 groupId) {
    co_await m_store->write([groupId, last = m_lastLinked](Transaction& tx) {
        last->rows = -1;
        tx.remove(groupBoxSchema().spec(), groupId);
    });
}

}  // namespace data
