#pragma once

#include <optional>

#include <qcoro/qcorotask.h>

#include "common/result.h"
#include "crm_domain/modules/contacts/entities/crm_directory_entities.h"
#include "crm_domain/modules/contacts/entities/crm_record_changes.h"
#include "crm_domain/modules/contacts/entities/crm_record_entities.h"
#include "crm_domain/modules/filters/entities/crm_filter_option_entities.h"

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

    // One whole record; an answer that is none fails with "Not a company",
    // "Not a contact", "Not a lead" or "Not permissions".
    virtual QCoro::Task<common::Result<CrmCompanyDetailEntity>> getCompany(qint64 id) = 0;
    virtual QCoro::Task<common::Result<CrmContactDetailEntity>> getContact(qint64 id) = 0;
    virtual QCoro::Task<common::Result<CrmLeadDetailEntity>> getLead(qint64 id) = 0;
    virtual QCoro::Task<common::Result<CrmContactPermissionsEntity>> getPermissions(qint64 contactId) = 0;
    // The changes send their change, then read the whole record back (a
    // read-back that fails after the change was taken gives a
    // CrmChangeNotReloadedFailure). Every phone goes through CrmPhoneDigits.
    virtual QCoro::Task<common::Result<CrmCompanyDetailEntity>> updateCompany(qint64 id, CrmCompanyChange change) = 0;
    virtual QCoro::Task<common::Result<CrmContactDetailEntity>> updateContact(qint64 id, CrmContactChange change) = 0;
    virtual QCoro::Task<common::Result<CrmLeadDetailEntity>> updateLead(qint64 id, CrmLeadChange change) = 0;
    virtual QCoro::Task<common::Result<CrmCompanyDetailEntity>> updateCompanyCustomFields(
        qint64 id, QList<CrmCustomFieldValue> values) = 0;
    virtual QCoro::Task<common::Result<CrmContactDetailEntity>> updateContactCustomFields(
        qint64 id, QList<CrmCustomFieldValue> values) = 0;
    virtual QCoro::Task<common::Result<CrmLeadDetailEntity>> updateLeadCustomFields(
        qint64 id, QList<CrmCustomFieldValue> values) = 0;
    // The statuses of a lead type, one page of 100.
    virtual QCoro::Task<common::Result<QList<CrmFilterOptionEntity>>> getLeadStatuses(qint64 leadType) = 0;
};

}  // namespace crm_domain
