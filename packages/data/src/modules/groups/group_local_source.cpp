#include "data/modules/groups/local/group_local_source.h"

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
        QList<GroupEntity> groups;
        groups.reserve(rows.size());
        for (const GroupBox& row : rows) groups << BoxEntityGroupExtension::boxToEntity(row);
        return groups;
    });
}

QCoro::Task<> GroupLocalSourceImpl::insertGroups(QList<GroupEntity> groups) {
    if (groups.isEmpty()) co_return;
    QStringList subgroupCounts;
    for (const GroupEntity& group : groups) subgroupCounts << QString::number(group.subgroups.size());
    common::consoleLog(QStringLiteral("insert groups %1 [%2]").arg(groups.size()).arg(subgroupCounts.join(u',')));
    const qint64 stored = co_await m_store->write([groups = std::move(groups)](Transaction& tx) {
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
    });
    common::consoleLog(QStringLiteral("after insert ") + QString::number(stored));
}

QCoro::Task<> GroupLocalSourceImpl::addGroup(GroupEntity group) {
    co_await m_store->write([group = std::move(group)](Transaction& tx) {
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
    co_await m_store->write([group = std::move(group)](Transaction& tx) {
        GroupBox row = EntityToDbGroupExtension::entityToBox(group);
        if (row.groupId == 0 || !tx.getRow(groupBoxSchema().spec(), row.groupId))
            throw store::StoreError(QStringLiteral("no stored group to update"));
        tx.put(groupBoxSchema(), row);
    });
}

QCoro::Task<> GroupLocalSourceImpl::removeGroup(qint64 groupId) {
    co_await m_store->write([groupId](Transaction& tx) { tx.remove(groupBoxSchema().spec(), groupId); });
}

}  // namespace data
