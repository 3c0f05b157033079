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

    // The search as sent: trimmed, none when blank.
    static std::optional<QString> searchOf(const std::optional<QString>& search);

private:
    std::shared_ptr<CrmContactsApiService> m_api;
};

}  // namespace crm_data
