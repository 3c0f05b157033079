#include "crm_data/modules/contacts/crm_contacts_repository_impl.h"

#include "crm_data/crm_guard.h"
#include "crm_data/modules/contacts/crm_contact_parser.h"

namespace crm_data {

using common::Json;
using common::Result;
using namespace crm_domain;

namespace {

using Fetch = QCoro::Task<Json> (CrmContactsApiService::*)(std::optional<QString>, std::optional<qint64>, qint64);

// One page of a list: its request and its rows, in the CRM guard with the body.
template <class T>
QCoro::Task<Result<CrmRecordsPageEntity<T>>> pageOf(QString operation, std::shared_ptr<CrmContactsApiService> api,
                                                    Fetch fetch, std::optional<QString> search,
                                                    std::optional<qint64> page, qint64 perPage,
                                                    std::optional<T> (*row)(const Json&)) {
    return crmGuarded<CrmRecordsPageEntity<T>>(
        std::move(operation), CrmErrorLog::withBody,
        [api, fetch, search, page, perPage, row]() -> QCoro::Task<CrmRecordsPageEntity<T>> {
            const Json body = co_await ((*api).*fetch)(CrmContactsRepositoryImpl::searchOf(search), page, perPage);
            co_return CrmContactParser::page<T>(body, row);
        });
}

using Raw = QCoro::Task<Json> (CrmContactsApiService::*)(qint64);

// One record: its request and its reader, refused with `refusal` when the
// answer is none.
template <class T>
QCoro::Task<Result<T>> recordOf(QString operation, std::shared_ptr<CrmContactsApiService> api, Raw fetch, qint64 id,
                                std::optional<T> (*read)(const Json&), const char* refusal) {
    return crmGuarded<T>(std::move(operation), CrmErrorLog::withBody,
                         [api, fetch, id, read, refusal]() -> QCoro::Task<T> {
                             const Json body = co_await ((*api).*fetch)(id);
                             auto record = read(body);
                             if (!record) throw CrmFormatError(refusal);
                             co_return *std::move(record);
                         });
}

}  // namespace

QCoro::Task<Result<CrmCompanyDetailEntity>> CrmContactsRepositoryImpl::getCompany(qint64 id) {
    return recordOf<CrmCompanyDetailEntity>(QStringLiteral("getCompany"), m_api, &CrmContactsApiService::getCompany, id,
                                            &CrmContactParser::companyDetail, "Not a company");
}

QCoro::Task<Result<CrmContactDetailEntity>> CrmContactsRepositoryImpl::getContact(qint64 id) {
    return recordOf<CrmContactDetailEntity>(QStringLiteral("getContact"), m_api, &CrmContactsApiService::getContact, id,
                                            &CrmContactParser::detail, "Not a contact");
}

QCoro::Task<Result<CrmLeadDetailEntity>> CrmContactsRepositoryImpl::getLead(qint64 id) {
    return recordOf<CrmLeadDetailEntity>(QStringLiteral("getLead"), m_api, &CrmContactsApiService::getLead, id,
                                         &CrmContactParser::leadDetail, "Not a lead");
}

QCoro::Task<Result<CrmContactPermissionsEntity>> CrmContactsRepositoryImpl::getPermissions(qint64 contactId) {
    return recordOf<CrmContactPermissionsEntity>(QStringLiteral("getPermissions"), m_api,
                                                 &CrmContactsApiService::getPermissions, contactId,
                                                 &CrmContactParser::permissions, "Not permissions");
}

QCoro::Task<Result<QList<CrmFilterOptionEntity>>> CrmContactsRepositoryImpl::getLeadStatuses(qint64 leadType) {
    return crmGuarded<QList<CrmFilterOptionEntity>>(
        QStringLiteral("getLeadStatuses"), CrmErrorLog::withBody,
        [api = m_api, leadType]() -> QCoro::Task<QList<CrmFilterOptionEntity>> {
            const Json body = co_await api->getLeadStatuses(leadType);
            co_return CrmContactParser::leadStatuses(body);
        });
}

std::optional<QString> CrmContactsRepositoryImpl::searchOf(const std::optional<QString>& search) {
    const QString trimmed = search.value_or(QString()).trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed;
}

QCoro::Task<Result<CrmRecordsPageEntity<CrmCompanyListItemEntity>>> CrmContactsRepositoryImpl::getCompanies(
    std::optional<QString> search, std::optional<qint64> page, qint64 perPage) {
    return pageOf<CrmCompanyListItemEntity>(QStringLiteral("getCompanies"), m_api, &CrmContactsApiService::getCompanies,
                                            std::move(search), page, perPage, &CrmContactParser::company);
}

QCoro::Task<Result<CrmRecordsPageEntity<CrmContactListItemEntity>>> CrmContactsRepositoryImpl::getContacts(
    std::optional<QString> search, std::optional<qint64> page, qint64 perPage) {
    return pageOf<CrmContactListItemEntity>(QStringLiteral("getContacts"), m_api, &CrmContactsApiService::getContacts,
                                            std::move(search), page, perPage, &CrmContactParser::listItem);
}

QCoro::Task<Result<CrmRecordsPageEntity<CrmLeadListItemEntity>>> CrmContactsRepositoryImpl::getLeads(
    std::optional<QString> search, std::optional<qint64> page, qint64 perPage) {
    return pageOf<CrmLeadListItemEntity>(QStringLiteral("getLeads"), m_api, &CrmContactsApiService::getLeads,
                                         std::move(search), page, perPage, &CrmContactParser::lead);
}

}  // namespace crm_data
