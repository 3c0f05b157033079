#pragma once

#include <memory>

#include "data/modules/contacts/api/contacts_api_service.h"
#include "data/modules/contacts/local/contact_local_source.h"
#include "domain/modules/contacts/repositories/contact_repository.h"

namespace data {

// The contacts on the relationship service and in the relationship store.
// Failures of the service are logged under their operation's label (none for
// the list, a creation and a removal), never with a request's body.
class ContactRepositoryImpl : public domain::ContactRepository {
public:
    ContactRepositoryImpl(std::shared_ptr<ContactsApiService> api, std::shared_ptr<CrmContactsApiService> crmApi,
                          std::shared_ptr<ContactLocalSource> local)
        : m_api(std::move(api)), m_crmApi(std::move(crmApi)), m_local(std::move(local)) {}

    Answer<domain::ResponseContactsEntity> getContacts(std::optional<QString> search) override;
    Answer<QList<domain::ContactEntity>> getContactsIds(QList<qint64> ids) override;
    Answer<QList<domain::ContactEntity>> getRecentContacts(std::optional<QString> search) override;
    Answer<domain::ContactEntity> getContactDetails(qint64 contactId, std::optional<qint64> crmId) override;
    Answer<QList<domain::ConnectionEntity>> getConnections(qint64 contactId) override;
    Answer<QList<domain::SmallContactEntity>> getLeadContacts(qint64 leadId) override;
    Answer<QList<domain::SmallContactEntity>> getOpportunityContacts(qint64 opportunityId) override;
    Answer<domain::ContactEntity> createContact(common::Json body, domain::AddressEntity address) override;
    Answer<domain::ContactEntity> updateContact(qint64 contactId, domain::PostContactEntity change,
                                                std::optional<domain::AddressEntity> address) override;
    Answer<common::Unit> deleteContact(qint64 contactId) override;
    Answer<QByteArray> getContactShareLink(qint64 contactId) override;
    Answer<domain::ResponseContactsEntity> getGroupContacts(qint64 groupId, qint64 page) override;
    Answer<QList<domain::ContactEntity>> getCrmContacts() override;

    QCoro::Task<QList<domain::ContactEntity>> getDeviceContacts() override { return m_local->getDeviceContacts(); }
    QCoro::Task<> insertDeviceContactsToDb(QList<domain::DeviceContact> contacts) override {
        return m_local->insertDeviceContacts(std::move(contacts));
    }
    QCoro::Task<> insertContactsToDb(domain::ResponseContactsEntity page) override {
        return m_local->insertContacts(std::move(page.contacts));
    }
    QCoro::Task<> insertGroupContactsToDb(domain::ResponseContactsEntity page, qint64 pageOffset,
                                          qint64 groupId) override {
        return m_local->insertResponseContacts(std::move(page), groupId, pageOffset);
    }
    common::Stream<QList<domain::ContactEntity>> streamContactsFromDb() override { return m_local->streamContacts(); }
    common::Stream<QList<domain::ContactEntity>> streamPhoneContactsFromDb() override {
        return m_local->streamPhoneContacts();
    }
    common::Stream<QList<domain::SmallContactEntity>> streamRecentContacts() override {
        return m_local->streamRecentContacts();
    }
    common::Stream<QList<domain::ContactEntity>> streamCrmContacts() override { return m_local->streamCrmContacts(); }
    QCoro::Task<> replaceCrmContactsInDb(QList<domain::ContactEntity> contacts) override {
        return m_local->replaceCrmContacts(std::move(contacts));
    }
    common::Stream<std::optional<QList<domain::ContactEntity>>> streamGroupContactsFromDb(qint64 pageOffset,
                                                                                          qint64 groupId) override {
        return m_local->streamResponseContacts(groupId, pageOffset);
    }
    QCoro::Task<QList<domain::GroupEntity>> getMappedContacts() override { return m_local->getAllGroupsWithContacts(); }
    QCoro::Task<QList<domain::ContactEntity>> getAllContacts() override { return m_local->getAllContacts(); }

private:
    std::shared_ptr<ContactsApiService> m_api;
    std::shared_ptr<CrmContactsApiService> m_crmApi;
    std::shared_ptr<ContactLocalSource> m_local;
};

}  // namespace data
