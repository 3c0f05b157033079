#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QByteArray>

#include "common/json.h"
#include "common/result.h"
#include "common/stream.h"
#include "domain/modules/contacts/entities/connection_entity.h"
#include "domain/modules/contacts/entities/contact_entity.h"
#include "domain/modules/contacts/entities/device_contact.h"
#include "domain/modules/contacts/entities/post_contact_entity.h"

namespace domain {

// Every contact operation: against the relationship service (each gives a
// failure or the value), and on the relationship store (plain values and
// streams, whose store errors are not caught).
class ContactRepository {
public:
    template <class T>
    using Answer = QCoro::Task<common::Result<T>>;

    virtual ~ContactRepository() = default;

    // The first page (100) of the contacts matching `search` (all for none).
    virtual Answer<ResponseContactsEntity> getContacts(std::optional<QString> search) = 0;
    virtual Answer<QList<ContactEntity>> getContactsIds(QList<qint64> ids) = 0;
    virtual Answer<QList<ContactEntity>> getRecentContacts(std::optional<QString> search) = 0;
    // By the CRM id when there is one; the contact id is not used then.
    virtual Answer<ContactEntity> getContactDetails(qint64 contactId, std::optional<qint64> crmId) = 0;
    virtual Answer<QList<ConnectionEntity>> getConnections(qint64 contactId) = 0;
    virtual Answer<QList<SmallContactEntity>> getLeadContacts(qint64 leadId) = 0;
    virtual Answer<QList<SmallContactEntity>> getOpportunityContacts(qint64 opportunityId) = 0;
    virtual Answer<ContactEntity> createContact(common::Json body, AddressEntity address) = 0;
    virtual Answer<ContactEntity> updateContact(qint64 contactId, PostContactEntity change,
                                                std::optional<AddressEntity> address) = 0;
    virtual Answer<common::Unit> deleteContact(qint64 contactId) = 0;
    virtual Answer<QByteArray> getContactShareLink(qint64 contactId) = 0;
    // One page of a group's contacts from `page`, an offset.
    virtual Answer<ResponseContactsEntity> getGroupContacts(qint64 groupId, qint64 page) = 0;
    // The contacts of the user's CRM, from the service.
    virtual Answer<QList<ContactEntity>> getCrmContacts() = 0;

    virtual QCoro::Task<QList<ContactEntity>> getDeviceContacts() = 0;
    virtual QCoro::Task<> insertDeviceContactsToDb(QList<DeviceContact> contacts) = 0;
    virtual QCoro::Task<> insertContactsToDb(ResponseContactsEntity page) = 0;
    virtual QCoro::Task<> insertGroupContactsToDb(ResponseContactsEntity page, qint64 pageOffset, qint64 groupId) = 0;
    virtual common::Stream<QList<ContactEntity>> streamContactsFromDb() = 0;
    virtual common::Stream<QList<ContactEntity>> streamPhoneContactsFromDb() = 0;
    virtual common::Stream<QList<SmallContactEntity>> streamRecentContacts() = 0;
    virtual common::Stream<QList<ContactEntity>> streamCrmContacts() = 0;
    // Replaces the stored CRM contacts; completes when written.
    virtual QCoro::Task<> replaceCrmContactsInDb(QList<ContactEntity> contacts) = 0;
    // None while no page of the group from that offset is stored.
    virtual common::Stream<std::optional<QList<ContactEntity>>> streamGroupContactsFromDb(qint64 pageOffset,
                                                                                          qint64 groupId) = 0;
    virtual QCoro::Task<QList<GroupEntity>> getMappedContacts() = 0;
    virtual QCoro::Task<QList<ContactEntity>> getAllContacts() = 0;
};

}  // namespace domain
