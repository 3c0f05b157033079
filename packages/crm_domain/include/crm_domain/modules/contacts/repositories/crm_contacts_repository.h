#pragma once

#include <optional>

#include <qcoro/qcorotask.h>

#include "common/result.h"
#include "crm_domain/modules/contacts/entities/crm_directory_entities.h"

namespace crm_domain {

// The contacts, companies and leads of the CRM service. Failures come back
// as values.
class CrmContactsRepository {
public:
    virtual ~CrmContactsRepository() = default;

    // One page each; a blank search searches for nothing.
    virtual QCoro::Task<common::Result<CrmRecordsPageEntity<CrmCompanyListItemEntity>>> getCompanies(
        std::optional<QString> search, std::optional<qint64> page, qint64 perPage) = 0;
    virtual QCoro::Task<common::Result<CrmRecordsPageEntity<CrmContactListItemEntity>>> getContacts(
        std::optional<QString> search, std::optional<qint64> page, qint64 perPage) = 0;
    virtual QCoro::Task<common::Result<CrmRecordsPageEntity<CrmLeadListItemEntity>>> getLeads(
        std::optional<QString> search, std::optional<qint64> page, qint64 perPage) = 0;
};

}  // namespace crm_domain
