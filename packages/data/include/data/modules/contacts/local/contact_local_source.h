#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "common/stream.h"
#include "domain/modules/contacts/entities/contact_entity.h"
#include "domain/modules/contacts/entities/device_contact.h"
#include "store/store.h"

namespace data {

// A phone number's E.164 form, or none when it cannot be read. Called off
// the UI thread; must be thread-safe.
using PhoneFormatter = std::function<std::optional<QString>(const QString& number)>;

// The contacts of the relationship store: server contacts, device contacts,
// recent and CRM contacts, stored pages of a group's contacts, and groups
// with their contacts. Every operation runs on the store's thread; the
// streams give their rows mapped to entities (mapped there too), once when
// listened to and after every change of their box.
class ContactLocalSource {
public:
    virtual ~ContactLocalSource() = default;

    virtual common::Stream<QList<domain::ContactEntity>> streamContacts() = 0;
    virtual common::Stream<QList<domain::ContactEntity>> streamPhoneContacts() = 0;
    virtual common::Stream<QList<domain::SmallContactEntity>> streamRecentContacts() = 0;
    virtual common::Stream<QList<domain::ContactEntity>> streamCrmContacts() = 0;
    // The contacts of the stored page of the group from `page`; none while
    // no such page is stored.
    virtual common::Stream<std::optional<QList<domain::ContactEntity>>> streamResponseContacts(qint64 groupId,
                                                                                               qint64 page) = 0;
    virtual QCoro::Task<QList<domain::ContactEntity>> getDeviceContacts() = 0;
    // Adds the device contacts, each with its first number and that
    // number's E.164 form; completes once the write has been started.
    virtual QCoro::Task<> insertDeviceContacts(QList<domain::DeviceContact> contacts) = 0;
    virtual QCoro::Task<std::optional<QString>> formatNumber(QString number) = 0;
    // Starts writing the contacts (rows with the same ids replaced).
    virtual QCoro::Task<> insertContacts(QList<domain::ContactEntity> contacts) = 0;
    // Replaces the stored CRM contacts with `contacts` in one transaction
    // (one without a CRM id or an id is left out); completes when written.
    virtual QCoro::Task<> replaceCrmContacts(QList<domain::ContactEntity> contacts) = 0;
    // Stores the page's contacts and the page, one row per group and page,
    // in one transaction; completes when written.
    virtual QCoro::Task<> insertResponseContacts(domain::ResponseContactsEntity page, qint64 groupId,
                                                 qint64 pageOffset) = 0;
    // Links every stored group to its stored contacts, in the order of its
    // contact ids, and gives the groups with them.
    virtual QCoro::Task<QList<domain::GroupEntity>> getAllGroupsWithContacts() = 0;
    // The server contacts by phone, then the device contacts whose E.164
    // number is none of theirs.
    virtual QCoro::Task<QList<domain::ContactEntity>> getAllContacts() = 0;
};

class ContactLocalSourceImpl : public ContactLocalSource {
public:
    ContactLocalSourceImpl(std::shared_ptr<store::Store> store, PhoneFormatter formatter)
        : m_store(std::move(store)), m_formatter(std::move(formatter)) {}

    common::Stream<QList<domain::ContactEntity>> streamContacts() override;
    common::Stream<QList<domain::ContactEntity>> streamPhoneContacts() override;
    common::Stream<QList<domain::SmallContactEntity>> streamRecentContacts() override;
    common::Stream<QList<domain::ContactEntity>> streamCrmContacts() override;
    common::Stream<std::optional<QList<domain::ContactEntity>>> streamResponseContacts(qint64 groupId,
                                                                                       qint64 page) override;
    QCoro::Task<QList<domain::ContactEntity>> getDeviceContacts() override;
    QCoro::Task<> insertDeviceContacts(QList<domain::DeviceContact> contacts) override;
    QCoro::Task<std::optional<QString>> formatNumber(QString number) override;
    QCoro::Task<> insertContacts(QList<domain::ContactEntity> contacts) override;
    QCoro::Task<> replaceCrmContacts(QList<domain::ContactEntity> contacts) override;
    QCoro::Task<> insertResponseContacts(domain::ResponseContactsEntity page, qint64 groupId,
                                         qint64 pageOffset) override;
    QCoro::Task<QList<domain::GroupEntity>> getAllGroupsWithContacts() override;
    QCoro::Task<QList<domain::ContactEntity>> getAllContacts() override;

private:
    std::shared_ptr<store::Store> m_store;
    PhoneFormatter m_formatter;
};

}  // namespace data
