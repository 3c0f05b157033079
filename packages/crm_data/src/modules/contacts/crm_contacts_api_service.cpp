/*
 * Builds the requests for contacts, companies and leads and hands back the JSON of the answers
 * without interpreting it. The three lists share pageQuery for their search, order and paging,
 * while single records, permissions and lead statuses go through getRaw. The writes wait for the
 * client and return nothing, so the content of the answer is dropped.
 */
#include "crm_data/modules/contacts/sources/remote/crm_contacts_api_service.h"

#include "crm_data/crm_query.h"

namespace crm_data {

namespace {

CrmQuery pageQuery(const std::optional<QString>& search, const char* ordering, const char* fields, const char* expand,
                   std::optional<qint64> page, qint64 perPage) {
    CrmQuery query;
    query.text(QStringLiteral("search"), search).text(QStringLiteral("ordering"), QString::fromLatin1(ordering));
    // Null leaves the key out altogether; getLeads relies on this and names no fields.
    if (fields) query.text(QStringLiteral("fields"), QString::fromLatin1(fields));
    query.text(QStringLiteral("expand"), QString::fromLatin1(expand))
        .number(QStringLiteral("page"), page)
        .number(QStringLiteral("per_page"), perPage);
    return query;
}

}  // namespace

QCoro::Task<common::Json> CrmContactsApiService::getContacts(std::optional<QString> search, std::optional<qint64> page,
                                                             qint64 perPage) {
    // The plain keys that CrmContactParser::listItem reads are named in the fields, the nested
    // ones in the expansions. A key the parser starts to use may have to be added here too.
    const auto response = co_await m_client->get(
        QStringLiteral("contacts"),
        pageQuery(search, "first_name,last_name", "first_name,last_name,job_title,email,avatar_url,is_client",
                  "company,phone_numbers", page, perPage));
    co_return response.data;
}

QCoro::Task<common::Json> CrmContactsApiService::getCompanies(std::optional<QString> search, std::optional<qint64> page,
                                                              qint64 perPage) {
    const auto response = co_await m_client->get(QStringLiteral("companies"),
                                                 pageQuery(search, "name", "name,is_client,city,email,phone,website",
                                                           "industry,country,responsible,contacts", page, perPage));
    co_return response.data;
}

QCoro::Task<common::Json> CrmContactsApiService::getLeads(std::optional<QString> search, std::optional<qint64> page,
                                                          qint64 perPage) {
    // The contact's phone numbers are asked for because the lead row falls back on them when the
    // lead has no phone.
    const auto response = co_await m_client->get(
        QStringLiteral("leads"), pageQuery(search, "-created_at", nullptr,
                                           "status,contact,contact.phone_numbers,company,owner,source", page, perPage));
    co_return response.data;
}

// Path and query are taken by value, so they live in the coroutine's own frame and outlast the
// caller's temporaries while it is suspended.
QCoro::Task<common::Json> CrmContactsApiService::getRaw(QString path, QList<QPair<QString, QString>> query) {
    const auto response = co_await m_client->get(path, std::move(query));
    co_return response.data;
}

// Not a coroutine itself: it builds the path and passes on getRaw's task, as the readers below do.
QCoro::Task<common::Json> CrmContactsApiService::getContact(qint64 id) {
    return getRaw(QStringLiteral("contacts/") + QString::number(id));
}

QCoro::Task<common::Json> CrmContactsApiService::getCompany(qint64 id) {
    return getRaw(QStringLiteral("companies/") + QString::number(id));
}

QCoro::Task<common::Json> CrmContactsApiService::getLead(qint64 id) {
    return getRaw(QStringLiteral("leads/") + QString::number(id));
}

QCoro::Task<common::Json> CrmContactsApiService::getPermissions(qint64 contactId) {
    return getRaw(QStringLiteral("gdpr/contacts/%1/permissions").arg(contactId));
}

QCoro::Task<common::Json> CrmContactsApiService::getLeadStatuses(qint64 leadType) {
    // A single request for up to 100 statuses; no further page is fetched.
    return getRaw(QStringLiteral("leads-statuses/list"),
                  CrmQuery().number(QStringLiteral("lead_type"), leadType).number(QStringLiteral("per_page"), 100));
}

// The kind is the first part of the path, so "contacts" with id 42 patches "contacts/42".
QCoro::Task<> CrmContactsApiService::update(QString kind, qint64 id, common::Json body) {
    co_await m_client->patch(kind + u'/' + QString::number(id), std::move(body));
}

// Custom fields have a path of their own below the record, such as
// "contacts/42/custom-field-values", so they are sent apart from the changes made by update.
QCoro::Task<> CrmContactsApiService::updateCustomFieldValues(QString kind, qint64 id, common::Json body) {
    co_await m_client->patch(kind + u'/' + QString::number(id) + QStringLiteral("/custom-field-values"),
                             std::move(body));
}

QCoro::Task<> CrmContactsApiService::detachLeadContact(qint64 leadId, common::Json body) {
    co_await m_client->post(QStringLiteral("leads/%1/detach-contact").arg(leadId), std::move(body));
}

}  // namespace crm_data
