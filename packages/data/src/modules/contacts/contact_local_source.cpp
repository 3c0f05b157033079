#include "data/modules/contacts/local/contact_local_source.h"

#include <qcoro/qcorofuture.h>
#include <QtConcurrent>

#include "common/detach.h"
#include "common/logger.h"
#include "data/modules/contacts/mappers/contact_box_mappers.h"
#include "data/modules/groups/local/group_local_source.h"
#include "domain/modules/contacts/usecases/contact_use_cases.h"
#include "store/box.h"

namespace data {

using domain::ContactEntity;
using domain::GroupEntity;
using store::Condition;
using store::Query;
using store::Transaction;

namespace {

template <class Entity, class Box, class Map>
QList<Entity> mappedRows(const QList<Box>& rows, Map map) {
    QList<Entity> out;
    out.reserve(rows.size());
    for (const Box& row : rows) out << map(row);
    return out;
}

// The contacts with their groups read, as the contact mapping follows them.
QList<ContactEntity> contactEntities(Transaction& tx, QList<ContactBox>& contacts) {
    tx.resolveLinks(contactBoxSchema(), contacts);
    return mappedRows<ContactEntity>(contacts, &BoxEntityContactExtension::boxToEntity);
}

QString formattedPhoneOf(const ContactEntity& contact) { return contact.formattedPhoneNumber.value_or(QString()); }

}  // namespace

common::Stream<QList<ContactEntity>> ContactLocalSourceImpl::streamContacts() {
    return m_store->watch(contactBoxSchema(), Query(), [](Transaction&, QList<ContactBox>& rows) {
        return mappedRows<ContactEntity>(rows, &BoxEntityContactExtension::boxToEntity);
    });
}

common::Stream<QList<ContactEntity>> ContactLocalSourceImpl::streamPhoneContacts() {
    return m_store->watch(phoneContactBoxSchema(), Query(), [](Transaction&, QList<PhoneContactBox>& rows) {
        return mappedRows<ContactEntity>(rows, &PhoneContactToEntityExtension::boxToEntity);
    });
}

common::Stream<QList<domain::SmallContactEntity>> ContactLocalSourceImpl::streamRecentContacts() {
    return m_store->watch(smallContactBoxSchema(), Query(), [](Transaction&, QList<SmallContactBox>& rows) {
        return mappedRows<domain::SmallContactEntity>(rows, &DbContactToSmallEntityExtension::boxToEntity);
    });
}

common::Stream<QList<ContactEntity>> ContactLocalSourceImpl::streamCrmContacts() {
    return m_store->watch(crmContactBoxSchema(), Query(), [](Transaction&, QList<CrmContactBox>& rows) {
        return mappedRows<ContactEntity>(rows, &CrmBoxEntityContactExtension::boxToEntity);
    });
}

common::Stream<std::optional<QList<ContactEntity>>> ContactLocalSourceImpl::streamResponseContacts(qint64 groupId,
                                                                                                   qint64 page) {
    const Query query = Query()
                            .where(Condition::equal(ContactsResponseBox_::groupId, groupId))
                            .where(Condition::equal(ContactsResponseBox_::page, page))
                            .limit(1);
    return m_store->watch(contactsResponseBoxSchema(), query,
                          [](Transaction& tx, QList<ContactsResponseBox>& rows) -> std::optional<QList<ContactEntity>> {
                              if (rows.isEmpty()) return std::nullopt;
                              return contactEntities(tx, rows.first().contacts.targetsForUpdate());
                          });
}

QCoro::Task<QList<ContactEntity>> ContactLocalSourceImpl::getDeviceContacts() {
    auto rows = co_await m_store->read([](Transaction& tx) { return tx.getAll(phoneContactBoxSchema()); });
    co_return mappedRows<ContactEntity>(rows, &PhoneContactToEntityExtension::boxToEntity);
}

QCoro::Task<> ContactLocalSourceImpl::insertDeviceContacts(QList<domain::DeviceContact> contacts) {
    common::consoleLog(QStringLiteral("insertDeviceContacts ") + QString::number(contacts.size()));
    if (contacts.isEmpty()) co_return;
    // The numbers are read on a worker, all in one go.
    const PhoneFormatter formatter = m_formatter;
    QList<PhoneContactBox> rows = co_await QtConcurrent::run([formatter, contacts] {
        QList<PhoneContactBox> out;
        out.reserve(contacts.size());
        for (const domain::DeviceContact& c : contacts) {
            PhoneContactBox row;
            row.phone = c.phones.isEmpty() ? QString() : c.phones.first();
            if (!row.phone.isEmpty() && formatter) row.formattedPhone = formatter(row.phone).value_or(QString());
            // An empty name part is no name, so that a contact known only by
            // its display name is shown by it.
            if (c.firstName && !c.firstName->isEmpty()) row.firstName = c.firstName;
            if (c.lastName && !c.lastName->isEmpty()) row.lastName = c.lastName;
            row.displayName = c.displayName;
            out << row;
        }
        return out;
    });
    common::detach(store::Box<PhoneContactBox>(m_store, phoneContactBoxSchema()).putMany(std::move(rows)),
                   QStringLiteral("store the device contacts"));
}

QCoro::Task<std::optional<QString>> ContactLocalSourceImpl::formatNumber(QString number) {
    const PhoneFormatter formatter = m_formatter;
    if (!formatter) co_return std::nullopt;
    std::optional<QString> formatted = co_await QtConcurrent::run([formatter, number] { return formatter(number); });
    co_return formatted;
}

QCoro::Task<> ContactLocalSourceImpl::insertContacts(QList<ContactEntity> contacts) {
    auto rows = mappedRows<ContactBox>(contacts, &EntityToDbContactExtension::entityToBox);
    common::detach(store::Box<ContactBox>(m_store, contactBoxSchema()).putMany(std::move(rows)),
                   QStringLiteral("store contacts"));
    co_return;
}

QCoro::Task<> ContactLocalSourceImpl::replaceCrmContacts(QList<ContactEntity> contacts) {
    QList<CrmContactBox> rows;
    rows.reserve(contacts.size());
    for (const ContactEntity& contact : contacts) {
        CrmContactBox row = EntityToCrmBoxExtension::entityToBox(contact);
        if (row.contactId != 0) rows << std::move(row);
    }
    // One transaction: the watchers see the old list or the new one, never
    // an empty box in between.
    co_await m_store->write([rows = std::move(rows)](Transaction& tx) mutable {
        tx.removeAll(crmContactBoxSchema().spec());
        tx.putMany(crmContactBoxSchema(), rows);
    });
}

QCoro::Task<> ContactLocalSourceImpl::insertResponseContacts(domain::ResponseContactsEntity page, qint64 groupId,
                                                             qint64 pageOffset) {
    co_await m_store->write([page = std::move(page), groupId, pageOffset](Transaction& tx) {
        QList<qint64> ids;
        for (const ContactEntity& contact : page.contacts) {
            ContactBox row = EntityToDbContactExtension::entityToBox(contact);
            ids << tx.put(contactBoxSchema(), row);
        }
        // One stored page per group and offset: the page replaces the one
        // stored before.
        QList<qint64> stored = tx.findIds(contactsResponseBoxSchema().spec(),
                                          Query()
                                              .where(Condition::equal(ContactsResponseBox_::groupId, groupId))
                                              .where(Condition::equal(ContactsResponseBox_::page, pageOffset)));
        ContactsResponseBox row;
        row.responseBoxId = page.id.value_or(stored.isEmpty() ? 0 : stored.first());
        stored.removeAll(row.responseBoxId);
        tx.removeMany(contactsResponseBoxSchema().spec(), stored);
        row.contactsCount = page.count;
        row.groupId = groupId;
        row.page = pageOffset;
        row.contacts.replace(ids);
        tx.put(contactsResponseBoxSchema(), row);
    });
}

QCoro::Task<QList<GroupEntity>> ContactLocalSourceImpl::getAllGroupsWithContacts() {
    QList<GroupEntity> groups = co_await m_store->write([](Transaction& tx) {
        QList<GroupBox> groups = tx.getAll(groupBoxSchema());
        for (GroupBox& group : groups) {
            // Only the ids of stored contacts, in the order of the group's ids.
            const QList<qint64> stored = tx.findIds(
                contactBoxSchema().spec(),
                Query().where(Condition::in(QStringLiteral("contactId"),
                                            QList<store::Value>(group.contactIds.begin(), group.contactIds.end()))));
            QList<qint64> linked;
            for (qint64 id : group.contactIds)
                if (stored.contains(id) && !linked.contains(id)) linked << id;
            group.contacts.replace(linked);
            tx.put(groupBoxSchema(), group);
        }
        QList<GroupBox> read = tx.getAll(groupBoxSchema());
        readGroupTrees(tx, read);
        return mappedRows<GroupEntity>(read, &BoxEntityGroupExtension::boxToEntity);
    });
    co_return groups;
}

QCoro::Task<QList<ContactEntity>> ContactLocalSourceImpl::getAllContacts() {
    QList<ContactEntity> all = co_await m_store->read([](Transaction& tx) {
        const QList<ContactEntity> device =
            mappedRows<ContactEntity>(tx.getAll(phoneContactBoxSchema()), &PhoneContactToEntityExtension::boxToEntity);
        QList<ContactBox> rows = tx.getAll(contactBoxSchema());
        const QList<ContactEntity> server = mappedRows<ContactEntity>(rows, &BoxEntityContactExtension::boxToEntity);
        return domain::mergeByPhone(server, device, &formattedPhoneOf);
    });
    co_return all;
}

}  // namespace data
