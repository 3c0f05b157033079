#include "data/modules/contacts/api/contacts_api_service.h"

#include "common/record_read.h"
#include "core/json_body.h"
#include "core/rest_path.h"
#include "data/modules/contacts/mappers/contact_mappers.h"

namespace data {

using common::Json;

namespace {

QString contactPath(qint64 id, const char* rest = "") { return recordPath("contacts/", id) + QLatin1String(rest); }

const QPair<QString, QString> kPerPage{QStringLiteral("per_page"), QStringLiteral("100")};

Json addressObject(const domain::AddressEntity& address, bool keepId) {
    Json object = ApiEntityAddressExtension::entityToApi(address).toJson();
    object.erase("contact");
    if (!keepId || !address.id) object.erase("id");
    return object;
}

}  // namespace

QCoro::Task<ResponseContactsApiDto> ContactsApiService::getContacts(QueryItems query) {
    auto response = co_await m_client->get(QStringLiteral("contacts/"), std::move(query));
    co_return ResponseContactsApiDto::fromJson(response.data);
}

QCoro::Task<ResponseContactsApiDto> ContactsApiService::getRecentContacts(QueryItems query) {
    auto response = co_await m_client->get(QStringLiteral("contacts/recent/"), std::move(query));
    co_return ResponseContactsApiDto::fromJson(response.data);
}

QCoro::Task<ResponseContactsApiDto> ContactsApiService::getGroupContacts(qint64 groupId, qint64 offset) {
    auto response = co_await m_client->get(recordPath("groups/", groupId) + QStringLiteral("contacts/"),
                                           {{QStringLiteral("offset"), QString::number(offset)}});
    co_return ResponseContactsApiDto::fromJson(response.data);
}

QCoro::Task<ContactApiDto> ContactsApiService::createContact(Json body) {
    auto response = co_await m_client->post(QStringLiteral("contacts/"), std::move(body));
    co_return ContactApiDto::fromJson(response.data);
}

QCoro::Task<ContactApiDto> ContactsApiService::updateContact(qint64 id, Json body) {
    auto response = co_await m_client->patch(contactPath(id), std::move(body));
    co_return ContactApiDto::fromJson(response.data);
}

QCoro::Task<> ContactsApiService::deleteContact(qint64 id) { co_await m_client->deleteRequest(contactPath(id)); }

QCoro::Task<QByteArray> ContactsApiService::getContactShareLink(qint64 id) {
    common::HttpRequest request;
    request.path = contactPath(id, "qr-code-link/");
    request.responseType = common::ResponseType::Bytes;
    auto response = co_await m_client->fetch(std::move(request));
    co_return response.rawBody;
}

QCoro::Task<ContactApiDto> CrmContactsApiService::getContactDetails(qint64 id) {
    auto response = co_await m_client->get(contactPath(id));
    co_return ContactApiDto::fromJson(response.data);
}

QCoro::Task<ResponseContactsApiDto> CrmContactsApiService::getCrmContacts() {
    auto response = co_await m_client->get(QStringLiteral("contacts/crm/"), {kPerPage});
    co_return ResponseContactsApiDto::fromJson(response.data);
}

QCoro::Task<ContactApiDto> CrmContactsApiService::getCrmContactDetails(qint64 crmId) {
    auto response = co_await m_client->get(recordPath("contacts/crm/", crmId));
    co_return ContactApiDto::fromJson(response.data);
}

QCoro::Task<QList<ConnectionApiDto>> CrmContactsApiService::getContactConnections(qint64 id) {
    auto response = co_await m_client->get(contactPath(id, "connections/"));
    co_return common::json::recordList<ConnectionApiDto>(response.data, "connections");
}

QCoro::Task<QList<SmallContactApiDto>> CrmContactsApiService::getLeadContacts(qint64 leadId) {
    auto response = co_await m_client->get(recordPath("leads/", leadId) + QStringLiteral("contacts/"));
    co_return common::json::recordList<SmallContactApiDto>(response.data, "contacts");
}

QCoro::Task<QList<SmallContactApiDto>> CrmContactsApiService::getOpportunityContacts(qint64 opportunityId) {
    auto response = co_await m_client->get(recordPath("opportunities/", opportunityId) + QStringLiteral("contacts/"));
    co_return common::json::recordList<SmallContactApiDto>(response.data, "contacts");
}

namespace ContactRequests {

QueryItems searchQuery(const std::optional<QString>& search) {
    QueryItems query;
    if (search && !search->isEmpty()) query.append({QStringLiteral("search"), *search});
    query.append(kPerPage);
    return query;
}

QueryItems idsQuery(const QList<qint64>& ids) {
    QStringList texts;
    for (qint64 id : ids) texts << QString::number(id);
    return {{QStringLiteral("ids"), texts.join(u',')}, kPerPage};
}

Json withAddress(Json body, const domain::AddressEntity& address) {
    if (!body.contains("addresses")) body["addresses"] = Json::array({addressObject(address, false)});
    return body;
}

Json updateBody(const domain::PostContactEntity& change, const std::optional<domain::AddressEntity>& address) {
    Json body = withoutNulls(change.toJson());
    if (address) body["addresses"] = Json::array({addressObject(*address, true)});
    return body;
}

}  // namespace ContactRequests

}  // namespace data
