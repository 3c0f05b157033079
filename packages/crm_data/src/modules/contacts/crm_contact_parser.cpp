#include "crm_data/modules/contacts/crm_contact_parser.h"

#include <QUrl>
#include <QUrlQuery>

namespace crm_data {

using common::Json;
using namespace crm_domain;
namespace json = common::json;

namespace {

bool isTrue(const Json& value) { return value.is_boolean() && value.get<bool>(); }

}  // namespace

std::optional<qint64> CrmContactParser::idOf(const Json& element) {
    if (!element.is_object()) return std::nullopt;
    return lenientInt(json::at(element, "id"));
}

std::optional<qint64> CrmContactParser::nextPage(const Json& value) {
    if (value.is_null()) return std::nullopt;
    if (auto number = lenientInt(value)) return number;
    const QUrl address(valueText(value));
    if (!address.isValid()) return std::nullopt;
    const QUrlQuery query(address);
    if (!query.hasQueryItem(QStringLiteral("page"))) return std::nullopt;
    return lenientInt(Json(query.queryItemValue(QStringLiteral("page"), QUrl::FullyDecoded).toStdString()));
}

std::optional<QString> CrmContactParser::phone(const Json& value) {
    const auto text = lenientString(value);
    if (!text) return std::nullopt;
    QString kept;
    for (const QChar c : *text)
        if ((c >= u'0' && c <= u'9') || c == u'+') kept.append(c);
    if (kept.isEmpty()) return std::nullopt;
    return kept.startsWith(u'+') ? kept : u'+' + kept;
}

std::optional<CrmContactPhoneEntity> CrmContactParser::phoneOf(const Json& item) {
    if (!item.is_object()) return std::nullopt;
    auto number = phone(json::at(item, "number"));
    if (!number) return std::nullopt;
    return CrmContactPhoneEntity{lenientInt(json::at(item, "id")), *std::move(number),
                                 isTrue(json::at(item, "is_primary"))};
}

QList<CrmContactPhoneEntity> CrmContactParser::phonesOf(const Json& list) {
    QList<CrmContactPhoneEntity> phones;
    if (!list.is_array()) return phones;
    for (const Json& item : list)
        if (auto read = phoneOf(item)) phones.append(std::move(*read));
    return phones;
}

std::optional<CrmContactPhoneEntity> CrmContactParser::primaryOf(const QList<CrmContactPhoneEntity>& phones) {
    for (const auto& p : phones)
        if (p.isPrimary) return p;
    if (phones.isEmpty()) return std::nullopt;
    return phones.first();
}

std::optional<QString> CrmContactParser::personName(const Json& value) {
    if (!value.is_object()) return std::nullopt;
    if (auto name = lenientString(json::at(value, "name"))) return name;
    QStringList parts;
    for (const char* key : {"first_name", "last_name"})
        if (auto part = lenientString(json::at(value, key))) parts << *part;
    const QString joined = parts.join(u' ').trimmed();
    if (joined.isEmpty()) return std::nullopt;
    return joined;
}

std::optional<QString> CrmContactParser::nameOf(const Json& value) {
    if (!value.is_object()) return std::nullopt;
    return lenientString(json::at(value, "name"));
}

std::optional<CrmContactListItemEntity> CrmContactParser::listItem(const Json& e) {
    const auto id = idOf(e);
    if (!id) return std::nullopt;
    const QList<CrmContactPhoneEntity> phones = phonesOf(json::at(e, "phone_numbers"));
    const Json* company = &json::at(e, "company");
    if (company->is_null()) {
        const Json& companies = json::at(e, "companies");
        static const Json kNone;
        company = companies.is_array() && !companies.empty() ? &companies.front() : &kNone;
    }
    CrmContactListItemEntity row;
    row.id = *id;
    row.firstName = lenientString(json::at(e, "first_name")).value_or(QString());
    row.lastName = lenientString(json::at(e, "last_name"));
    row.avatarUrl = lenientString(json::at(e, "avatar_url"));
    row.jobTitle = lenientString(json::at(e, "job_title"));
    row.companyName = nameOf(*company);
    row.email = lenientString(json::at(e, "email"));
    if (const auto primary = primaryOf(phones)) row.phone = primary->number;
    row.isClient = isTrue(json::at(e, "is_client"));
    return row;
}

std::optional<CrmCompanyListItemEntity> CrmContactParser::company(const Json& e) {
    const auto id = idOf(e);
    if (!id) return std::nullopt;
    CrmCompanyListItemEntity row;
    row.id = *id;
    row.name = lenientString(json::at(e, "name")).value_or(u'#' + QString::number(*id));
    row.isClient = isTrue(json::at(e, "is_client"));
    row.industry = nameOf(json::at(e, "industry"));
    row.city = lenientString(json::at(e, "city"));
    row.country = nameOf(json::at(e, "country"));
    row.email = lenientString(json::at(e, "email"));
    row.phone = phone(json::at(e, "phone"));
    row.website = lenientString(json::at(e, "website"));
    row.responsibleName = personName(json::at(e, "responsible"));
    const Json& contacts = json::at(e, "contacts");
    row.contactCount = contacts.is_array() ? qint64(contacts.size()) : 0;
    return row;
}

std::optional<CrmLeadListItemEntity> CrmContactParser::lead(const Json& e) {
    const auto id = idOf(e);
    if (!id) return std::nullopt;
    const Json& status = json::at(e, "status");
    const Json& contact = json::at(e, "contact");
    const bool hasContact = contact.is_object();
    CrmLeadListItemEntity row;
    row.id = *id;
    row.contactName = personName(contact);
    row.name = lenientString(json::at(e, "name")).value_or(row.contactName.value_or(u'#' + QString::number(*id)));
    if (status.is_object()) {
        row.statusName = lenientString(json::at(status, "name"));
        row.statusColor = lenientString(json::at(status, "color"));
    }
    if (hasContact) row.contactId = lenientInt(json::at(contact, "id"));
    row.companyName = nameOf(json::at(e, "company"));
    row.email = lenientString(json::at(e, "email"));
    if (!row.email && hasContact) row.email = lenientString(json::at(contact, "email"));
    row.phone = phone(json::at(e, "phone_number"));
    if (!row.phone && hasContact)
        if (const auto primary = primaryOf(phonesOf(json::at(contact, "phone_numbers")))) row.phone = primary->number;
    row.ownerName = personName(json::at(e, "owner"));
    row.sourceName = nameOf(json::at(e, "source"));
    row.createdAt = lenientDate(json::at(e, "created_at"));
    return row;
}

}  // namespace crm_data
