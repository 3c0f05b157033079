#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QByteArray>

#include "common/http/http_client.h"
#include "data/modules/contacts/dto/contact_api_dtos.h"
#include "domain/modules/contacts/entities/address_entity.h"
#include "domain/modules/contacts/entities/post_contact_entity.h"

namespace data {

using QueryItems = QList<QPair<QString, QString>>;

// The contacts of the relationship service, on "relationship_dio".
class ContactsApiService {
public:
    explicit ContactsApiService(common::HttpClientPtr client) : m_client(std::move(client)) {}
    const common::HttpClientPtr& client() const { return m_client; }

    // GET "contacts/" with the query as it is.
    QCoro::Task<ResponseContactsApiDto> getContacts(QueryItems query);
    // GET "contacts/recent/".
    QCoro::Task<ResponseContactsApiDto> getRecentContacts(QueryItems query);
    // GET "groups/<id>/contacts/" from "offset", which is always sent.
    QCoro::Task<ResponseContactsApiDto> getGroupContacts(qint64 groupId, qint64 offset);
    QCoro::Task<ContactApiDto> createContact(common::Json body);
    QCoro::Task<ContactApiDto> updateContact(qint64 id, common::Json body);
    // Nothing is taken from the answer.
    QCoro::Task<> deleteContact(qint64 id);
    // The contact's QR code, a picture, as the answer's bytes.
    QCoro::Task<QByteArray> getContactShareLink(qint64 id);

private:
    common::HttpClientPtr m_client;
};

// One contact's full record, its connections and the people of a CRM lead
// or opportunity, on "relationship_dio".
class CrmContactsApiService {
public:
    explicit CrmContactsApiService(common::HttpClientPtr client) : m_client(std::move(client)) {}
    const common::HttpClientPtr& client() const { return m_client; }

    QCoro::Task<ContactApiDto> getContactDetails(qint64 id);
    // GET "contacts/crm/": the contacts of the user's CRM, each with its CRM
    // id ("id" only for one already in the user's network).
    QCoro::Task<ResponseContactsApiDto> getCrmContacts();
    // GET "contacts/crm/<crmId>/".
    QCoro::Task<ContactApiDto> getCrmContactDetails(qint64 crmId);
    QCoro::Task<QList<ConnectionApiDto>> getContactConnections(qint64 id);
    QCoro::Task<QList<SmallContactApiDto>> getLeadContacts(qint64 leadId);
    QCoro::Task<QList<SmallContactApiDto>> getOpportunityContacts(qint64 opportunityId);

private:
    common::HttpClientPtr m_client;
};

// The queries and bodies of the contact requests.
namespace ContactRequests {
// {"search": text} when the text is there and not empty, then "per_page" 100.
QueryItems searchQuery(const std::optional<QString>& search);
// "ids" joined by "," (the empty text for none), then "per_page" 100.
QueryItems idsQuery(const QList<qint64>& ids);
// A new contact's body with its one address (without "id" and "contact"),
// unless the body already has "addresses".
common::Json withAddress(common::Json body, const domain::AddressEntity& address);
// A change: the change's keys that hold a value, in its order ("photo" only
// with a photo id: none leaves the contact's photo as it is), then, with an
// address, "addresses" with it (its "id" only when it has one, never
// "contact").
common::Json updateBody(const domain::PostContactEntity& change, const std::optional<domain::AddressEntity>& address);
}  // namespace ContactRequests

}  // namespace data
