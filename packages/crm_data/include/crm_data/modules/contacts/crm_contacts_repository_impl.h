#pragma once

#include <memory>

#include "crm_data/modules/contacts/sources/remote/crm_contacts_api_service.h"
#include "crm_domain/modules/contacts/repositories/crm_contacts_repository.h"

namespace crm_data {

class CrmContactsRepositoryImpl : public crm_domain::CrmContactsRepository {
public:
    explicit CrmContactsRepositoryImpl(std::shared_ptr<CrmContactsApiService> api) : m_api(std::move(api)) {}

    QCoro::Task<common::Result<crm_domain::CrmRecordsPageEntity<crm_domain::CrmCompanyListItemEntity>>> getCompanies(
        std::optional<QString> search, std::optional<qint64> page, qint64 perPage) override;
    QCoro::Task<common::Result<crm_domain::CrmRecordsPageEntity<crm_domain::CrmContactListItemEntity>>> getContacts(
        std::optional<QString> search, std::optional<qint64> page, qint64 perPage) override;
    QCoro::Task<common::Result<crm_domain::CrmRecordsPageEntity<crm_domain::CrmLeadListItemEntity>>> getLeads(
        std::optional<QString> search, std::optional<qint64> page, qint64 perPage) override;

    QCoro::Task<common::Result<crm_domain::CrmCompanyDetailEntity>> getCompany(qint64 id) override;
    QCoro::Task<common::Result<crm_domain::CrmContactDetailEntity>> getContact(qint64 id) override;
    QCoro::Task<common::Result<crm_domain::CrmLeadDetailEntity>> getLead(qint64 id) override;
    QCoro::Task<common::Result<crm_domain::CrmContactPermissionsEntity>> getPermissions(qint64 contactId) override;
    QCoro::Task<common::Result<QList<crm_domain::CrmFilterOptionEntity>>> getLeadStatuses(qint64 leadType) override;

    QCoro::Task<common::Result<crm_domain::CrmCompanyDetailEntity>> updateCompany(
        qint64 id, crm_domain::CrmCompanyChange change) override;
    QCoro::Task<common::Result<crm_domain::CrmContactDetailEntity>> updateContact(
        qint64 id, crm_domain::CrmContactChange change) override;
    QCoro::Task<common::Result<crm_domain::CrmLeadDetailEntity>> updateLead(qint64 id,
                                                                            crm_domain::CrmLeadChange change) override;
    QCoro::Task<common::Result<crm_domain::CrmCompanyDetailEntity>> updateCompanyCustomFields(
        qint64 id, QList<crm_domain::CrmCustomFieldValue> values) override;
    QCoro::Task<common::Result<crm_domain::CrmContactDetailEntity>> updateContactCustomFields(
        qint64 id, QList<crm_domain::CrmCustomFieldValue> values) override;
    QCoro::Task<common::Result<crm_domain::CrmLeadDetailEntity>> updateLeadCustomFields(
        qint64 id, QList<crm_domain::CrmCustomFieldValue> values) override;

    // The bodies of the changes, one key each (a company's phones two).
    // A phone CrmPhoneDigits refuses, and a company's phones that are no
    // list ("Phones are a list"), throw CrmFormatError before anything is sent.
    static common::Json contactBody(const crm_domain::CrmContactChange& change);
    static common::Json companyBody(const crm_domain::CrmCompanyChange& change);
    static common::Json leadBody(const crm_domain::CrmLeadChange& change);

    // The search as sent: trimmed, none when blank.
    static std::optional<QString> searchOf(const std::optional<QString>& search);

private:
    std::shared_ptr<CrmContactsApiService> m_api;
};

}  // namespace crm_data
