#include "data/modules/contacts/repositories/contact_repository_impl.h"

#include "common/logger.h"
#include "core/logged_guard.h"
#include "data/modules/contacts/mappers/contact_mappers.h"

namespace data {

using domain::ContactEntity;
using domain::SmallContactEntity;

namespace {

// Every result of a page, mapped; none gives an empty list.
QList<ContactEntity> contactsOf(const ResponseContactsApiDto& page) {
    QList<ContactEntity> contacts;
    if (!page.results) return contacts;
    contacts.reserve(page.results->size());
    for (const ContactApiDto& dto : *page.results) contacts << ApiContactExtension::apiToEntity(dto);
    return contacts;
}

QList<SmallContactEntity> summaries(const QList<SmallContactApiDto>& list) {
    QList<SmallContactEntity> out;
    out.reserve(list.size());
    for (const SmallContactApiDto& dto : list) out << ApiSmallContactExtension::apiToEntity(dto);
    return out;
}

}  // namespace

ContactRepositoryImpl::Answer<domain::ResponseContactsEntity> ContactRepositoryImpl::getContacts(
    std::optional<QString> search) {
    return common::guarded<domain::ResponseContactsEntity>(
        QString(), [this, search]() -> QCoro::Task<domain::ResponseContactsEntity> {
            const auto page = co_await m_api->getContacts(ContactRequests::searchQuery(search));
            co_return ResponseApiContactsExtension::apiToEntity(page);
        });
}

ContactRepositoryImpl::Answer<QList<ContactEntity>> ContactRepositoryImpl::getContactsIds(QList<qint64> ids) {
    return guardedLogged<QList<ContactEntity>>(
        QStringLiteral("getContactsIds error on: "), [this, ids]() -> QCoro::Task<QList<ContactEntity>> {
            const auto page = co_await m_api->getContacts(ContactRequests::idsQuery(ids));
            co_return contactsOf(page);
        });
}

ContactRepositoryImpl::Answer<QList<ContactEntity>> ContactRepositoryImpl::getRecentContacts(
    std::optional<QString> search) {
    return guardedLogged<QList<ContactEntity>>(
        QStringLiteral("getRecentContacts "), [this, search]() -> QCoro::Task<QList<ContactEntity>> {
            const auto page = co_await m_api->getRecentContacts(ContactRequests::searchQuery(search));
            common::consoleLog(QStringLiteral("getRecentContacts success ") +
                               (page.results ? QString::number(page.results->size()) : QStringLiteral("null")));
            co_return contactsOf(page);
        });
}

ContactRepositoryImpl::Answer<QList<ContactEntity>> ContactRepositoryImpl::getCrmContacts() {
    return guardedLogged<QList<ContactEntity>>(QStringLiteral("getCrmContacts error "),
                                               [this]() -> QCoro::Task<QList<ContactEntity>> {
                                                   const auto page = co_await m_crmApi->getCrmContacts();
                                                   co_return contactsOf(page);
                                               });
}

ContactRepositoryImpl::Answer<ContactEntity> ContactRepositoryImpl::getContactDetails(qint64 contactId,
                                                                                      std::optional<qint64> crmId) {
    return guardedLogged<ContactEntity>(
        QStringLiteral("getContactDetails error "), [this, contactId, crmId]() -> QCoro::Task<ContactEntity> {
            const ContactApiDto contact = crmId ? co_await m_crmApi->getCrmContactDetails(*crmId)
                                                : co_await m_crmApi->getContactDetails(contactId);
            co_return ApiContactExtension::apiToEntity(contact);
        });
}

ContactRepositoryImpl::Answer<QList<domain::ConnectionEntity>> ContactRepositoryImpl::getConnections(qint64 contactId) {
    return guardedLogged<QList<domain::ConnectionEntity>>(
        QStringLiteral("getConnection error on: "),
        [this, contactId]() -> QCoro::Task<QList<domain::ConnectionEntity>> {
            const auto nodes = co_await m_crmApi->getContactConnections(contactId);
            QList<domain::ConnectionEntity> out;
            out.reserve(nodes.size());
            for (const ConnectionApiDto& node : nodes) out << ConnectionEntityFromApi::apiToEntity(node);
            co_return out;
        });
}

ContactRepositoryImpl::Answer<QList<SmallContactEntity>> ContactRepositoryImpl::getLeadContacts(qint64 leadId) {
    return guardedLogged<QList<SmallContactEntity>>(QStringLiteral("getLeadContacts "),
                                                    [this, leadId]() -> QCoro::Task<QList<SmallContactEntity>> {
                                                        const auto people = co_await m_crmApi->getLeadContacts(leadId);
                                                        co_return summaries(people);
                                                    });
}

ContactRepositoryImpl::Answer<QList<SmallContactEntity>> ContactRepositoryImpl::getOpportunityContacts(
    qint64 opportunityId) {
    return guardedLogged<QList<SmallContactEntity>>(
        QStringLiteral("getOpportunityContacts "), [this, opportunityId]() -> QCoro::Task<QList<SmallContactEntity>> {
            const auto people = co_await m_crmApi->getOpportunityContacts(opportunityId);
            co_return summaries(people);
        });
}

ContactRepositoryImpl::Answer<ContactEntity> ContactRepositoryImpl::createContact(common::Json body,
                                                                                  domain::AddressEntity address) {
    return common::guarded<ContactEntity>(QString(), [this, body, address]() -> QCoro::Task<ContactEntity> {
        const ContactApiDto created = co_await m_api->createContact(ContactRequests::withAddress(body, address));
        co_return ApiContactExtension::apiToEntity(created);
    });
}

ContactRepositoryImpl::Answer<ContactEntity> ContactRepositoryImpl::updateContact(
    qint64 contactId, domain::PostContactEntity change, std::optional<domain::AddressEntity> address) {
    return guardedLogged<ContactEntity>(
        QStringLiteral("updateContact error "), [this, contactId, change, address]() -> QCoro::Task<ContactEntity> {
            const ContactApiDto changed =
                co_await m_api->updateContact(contactId, ContactRequests::updateBody(change, address));
            co_return ApiContactExtension::apiToEntity(changed);
        });
}

ContactRepositoryImpl::Answer<common::Unit> ContactRepositoryImpl::deleteContact(qint64 contactId) {
    return common::guarded<common::Unit>(QString(), [this, contactId]() -> QCoro::Task<common::Unit> {
        co_await m_api->deleteContact(contactId);
        co_return common::unit;
    });
}

ContactRepositoryImpl::Answer<QByteArray> ContactRepositoryImpl::getContactShareLink(qint64 contactId) {
    return guardedLogged<QByteArray>(QStringLiteral(" getContactShareLink "),
                                     [this, contactId]() -> QCoro::Task<QByteArray> {
                                         QByteArray png = co_await m_api->getContactShareLink(contactId);
                                         co_return png;
                                     });
}

ContactRepositoryImpl::Answer<domain::ResponseContactsEntity> ContactRepositoryImpl::getGroupContacts(qint64 groupId,
                                                                                                      qint64 page) {
    return guardedLogged<domain::ResponseContactsEntity>(
        QStringLiteral("getGroupContacts "), [this, groupId, page]() -> QCoro::Task<domain::ResponseContactsEntity> {
            const auto answer = co_await m_api->getGroupContacts(groupId, page);
            co_return ResponseApiContactsExtension::apiToEntity(answer);
        });
}

}  // namespace data
