#pragma once

#include <optional>

#include <qcoro/qcorotask.h>

#include "common/http/http_client.h"
#include "common/json.h"

namespace crm_data {

// The contacts, companies and leads of the CRM service, on a "crm_dio"
// client of its own. The pages are answered as they came.
class CrmContactsApiService {
public:
    explicit CrmContactsApiService(common::HttpClientPtr client) : m_client(std::move(client)) {}

    // The client it took at its first lookup, for good.
    const common::HttpClientPtr& client() const { return m_client; }

    QCoro::Task<common::Json> getContacts(std::optional<QString> search, std::optional<qint64> page, qint64 perPage);
    QCoro::Task<common::Json> getCompanies(std::optional<QString> search, std::optional<qint64> page, qint64 perPage);
    QCoro::Task<common::Json> getLeads(std::optional<QString> search, std::optional<qint64> page, qint64 perPage);

    // One record each, as it came.
    QCoro::Task<common::Json> getContact(qint64 id);
    QCoro::Task<common::Json> getCompany(qint64 id);
    QCoro::Task<common::Json> getLead(qint64 id);
    QCoro::Task<common::Json> getPermissions(qint64 contactId);
    QCoro::Task<common::Json> getLeadStatuses(qint64 leadType);

    // The changes; their answers are not read. `kind` is "contacts",
    // "companies" or "leads".
    QCoro::Task<> update(QString kind, qint64 id, common::Json body);
    QCoro::Task<> updateCustomFieldValues(QString kind, qint64 id, common::Json body);
    // POST "leads/<id>/detach-contact".
    QCoro::Task<> detachLeadContact(qint64 leadId, common::Json body);

private:
    QCoro::Task<common::Json> getRaw(QString path, QList<QPair<QString, QString>> query = {});

    common::HttpClientPtr m_client;
};

}  // namespace crm_data
