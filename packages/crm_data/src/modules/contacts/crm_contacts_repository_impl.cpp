#include "crm_data/modules/contacts/crm_contacts_repository_impl.h"

#include "crm_data/crm_change_values.h"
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

namespace {

// A changed value without phones, as the opportunities' changes write it.
CrmChangeValue plainValue(const CrmRecordChangeValue& value) {
    return std::visit(
        [](const auto& v) -> CrmChangeValue {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, QList<CrmContactPhoneEntity>>)
                throw common::TypeError("type error: a list of phones where a value goes");
            else
                return v;
        },
        value);
}

Json phoneOrNull(const CrmRecordChangeValue& value) {
    const auto* text = std::get_if<QString>(&value);
    return text ? phoneJson(*text) : Json(nullptr);
}

Json phoneDigits(const CrmContactPhoneEntity& phone) { return phoneJson(phone.number); }

const QList<CrmContactPhoneEntity>* phonesIn(const CrmRecordChangeValue& value) {
    return std::get_if<QList<CrmContactPhoneEntity>>(&value);
}

}  // namespace

Json CrmContactsRepositoryImpl::contactBody(const CrmContactChange& change) {
    static const char* const keys[] = {"responsible", "email",       "landline_number", "job_title",
                                       "linkedin",    "company_ids", "phone_numbers",   "tags"};
    const char* key = keys[size_t(change.field)];
    if (change.field == CrmContactField::landline) return Json{{key, phoneOrNull(change.value)}};
    if (change.field == CrmContactField::phones) {
        const auto* phones = phonesIn(change.value);
        if (!phones) throw common::TypeError("type error: \"phone_numbers\" should be a list of phones");
        Json list = Json::array();
        for (const auto& phone : *phones) {
            Json item = Json::object();
            if (phone.id) item["id"] = *phone.id;
            item["number"] = phoneDigits(phone);
            item["is_primary"] = phone.isPrimary;
            list.push_back(std::move(item));
        }
        return Json{{key, list}};
    }
    return Json{{key, changeValueJson(plainValue(change.value))}};
}

Json CrmContactsRepositoryImpl::companyBody(const CrmCompanyChange& change) {
    if (const auto* phones = phonesIn(change.value)) {
        const auto primary = CrmContactParser::primaryOf(*phones);
        Json others = Json::array();
        bool skipped = false;
        for (const auto& phone : *phones) {
            // The primary one goes on its own; only its first appearance.
            if (!skipped && primary && phone.number == primary->number && phone.id == primary->id &&
                phone.isPrimary == primary->isPrimary) {
                skipped = true;
                continue;
            }
            others.push_back(Json{{"number", phoneDigits(phone)}});
        }
        return Json{{"phone", primary ? phoneDigits(*primary) : Json(nullptr)}, {"additional_phones", others}};
    }
    if (change.field == CrmCompanyField::phones) throw CrmFormatError("Phones are a list");
    static const char* const keys[] = {"responsible", "email",    "website",  "address", "city",  "country", "industry",
                                       "size",        "vat_code", "linkedin", "notes",   "phone", "tags"};
    return Json{{keys[size_t(change.field)], changeValueJson(plainValue(change.value))}};
}

Json CrmContactsRepositoryImpl::leadBody(const CrmLeadChange& change) {
    static const char* const keys[] = {"owner",   "status",  "email",   "phone_number", "website",  "linkedin",
                                       "city",    "address", "comment", "source",       "industry", "size",
                                       "country", "company", "contact", "tags"};
    const char* key = keys[size_t(change.field)];
    if (change.field == CrmLeadField::phone) return Json{{key, phoneOrNull(change.value)}};
    if (change.field == CrmLeadField::city)
        if (const auto* text = std::get_if<QString>(&change.value)) return Json{{key, text->trimmed()}};
    if (change.field == CrmLeadField::contact) {
        if (const auto* id = std::get_if<qint64>(&change.value)) return Json{{key, {{"id", *id}}}};
        return nullptr;  // a detach, read from the lead itself
    }
    return Json{{key, changeValueJson(plainValue(change.value))}};
}

namespace {

template <class T>
QCoro::Task<T> reread(std::shared_ptr<CrmContactsApiService> api, Raw fetch, qint64 id,
                      std::optional<T> (*read)(const Json&), const char* refusal) {
    const Json body = co_await ((*api).*fetch)(id);
    auto record = read(body);
    if (!record) throw CrmFormatError(refusal);
    co_return *std::move(record);
}

}  // namespace

QCoro::Task<Result<CrmCompanyDetailEntity>> CrmContactsRepositoryImpl::updateCompany(qint64 id,
                                                                                     CrmCompanyChange change) {
    auto api = m_api;
    return crmChangeThenReload<CrmCompanyDetailEntity>(
        QStringLiteral("updateCompany"),
        [api, id, change]() -> QCoro::Task<common::Unit> {
            const Json body = companyBody(change);  // a refused phone throws before anything is sent
            co_await api->update(QStringLiteral("companies"), id, body);
            co_return common::unit;
        },
        [api, id]() {
            return reread<CrmCompanyDetailEntity>(api, &CrmContactsApiService::getCompany, id,
                                                  &CrmContactParser::companyDetail, "Not a company");
        });
}

QCoro::Task<Result<CrmContactDetailEntity>> CrmContactsRepositoryImpl::updateContact(qint64 id,
                                                                                     CrmContactChange change) {
    auto api = m_api;
    return crmChangeThenReload<CrmContactDetailEntity>(
        QStringLiteral("updateContact"),
        [api, id, change]() -> QCoro::Task<common::Unit> {
            const Json body = contactBody(change);
            co_await api->update(QStringLiteral("contacts"), id, body);
            co_return common::unit;
        },
        [api, id]() {
            return reread<CrmContactDetailEntity>(api, &CrmContactsApiService::getContact, id,
                                                  &CrmContactParser::detail, "Not a contact");
        });
}

QCoro::Task<Result<CrmLeadDetailEntity>> CrmContactsRepositoryImpl::updateLead(qint64 id, CrmLeadChange change) {
    auto api = m_api;
    return crmChangeThenReload<CrmLeadDetailEntity>(
        QStringLiteral("updateLead"),
        [api, id, change]() -> QCoro::Task<common::Unit> {
            const Json body = leadBody(change);
            if (!body.is_null()) {
                co_await api->update(QStringLiteral("leads"), id, body);
                co_return common::unit;
            }
            // No contact to link: the lead's own contact, if it has one, is detached.
            const CrmLeadDetailEntity lead = co_await reread<CrmLeadDetailEntity>(
                api, &CrmContactsApiService::getLead, id, &CrmContactParser::leadDetail, "Not a lead");
            if (lead.contact) co_await api->detachLeadContact(id, Json{{"contact_id", lead.contact->id}});
            co_return common::unit;
        },
        [api, id]() {
            return reread<CrmLeadDetailEntity>(api, &CrmContactsApiService::getLead, id, &CrmContactParser::leadDetail,
                                               "Not a lead");
        });
}

namespace {

// Saves custom-field values of one record of `kind`, then reads it back.
template <class T>
QCoro::Task<Result<T>> customFieldsThenReload(QString operation, std::shared_ptr<CrmContactsApiService> api,
                                              QString kind, qint64 id, const QList<CrmCustomFieldValue>& values,
                                              Raw fetch, std::optional<T> (*read)(const Json&), const char* refusal) {
    return crmChangeThenReload<T>(
        std::move(operation),
        [api, kind, id,
         body = Json{{"custom_field_values", customFieldValuesJson(values)}}]() -> QCoro::Task<common::Unit> {
            co_await api->updateCustomFieldValues(kind, id, body);
            co_return common::unit;
        },
        [api, fetch, id, read, refusal]() { return reread<T>(api, fetch, id, read, refusal); });
}

}  // namespace

QCoro::Task<Result<CrmCompanyDetailEntity>> CrmContactsRepositoryImpl::updateCompanyCustomFields(
    qint64 id, QList<CrmCustomFieldValue> values) {
    return customFieldsThenReload<CrmCompanyDetailEntity>(
        QStringLiteral("updateCompanyCustomFields"), m_api, QStringLiteral("companies"), id, values,
        &CrmContactsApiService::getCompany, &CrmContactParser::companyDetail, "Not a company");
}

QCoro::Task<Result<CrmContactDetailEntity>> CrmContactsRepositoryImpl::updateContactCustomFields(
    qint64 id, QList<CrmCustomFieldValue> values) {
    return customFieldsThenReload<CrmContactDetailEntity>(
        QStringLiteral("updateContactCustomFields"), m_api, QStringLiteral("contacts"), id, values,
        &CrmContactsApiService::getContact, &CrmContactParser::detail, "Not a contact");
}

QCoro::Task<Result<CrmLeadDetailEntity>> CrmContactsRepositoryImpl::updateLeadCustomFields(
    qint64 id, QList<CrmCustomFieldValue> values) {
    return customFieldsThenReload<CrmLeadDetailEntity>(
        QStringLiteral("updateLeadCustomFields"), m_api, QStringLiteral("leads"), id, values,
        &CrmContactsApiService::getLead, &CrmContactParser::leadDetail, "Not a lead");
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
