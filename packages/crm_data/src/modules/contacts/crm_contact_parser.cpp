#include "crm_data/modules/contacts/crm_contact_parser.h"

#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>

#include "crm_data/modules/opportunities/crm_opportunity_detail_parser.h"

namespace crm_data {

using common::Json;
using namespace crm_domain;
namespace json = common::json;

namespace {

// Only a JSON true counts; the text "true", the number 1 and null all give false. The kind is
// tested first because get<bool> throws on anything but a boolean.
bool isTrue(const Json& value) { return value.is_boolean() && value.get<bool>(); }

}  // namespace

// Callers may pass any JSON, null included. An id in return also proves that the element is an
// object, and the row and detail readers rely on that when they go on to read its keys.
std::optional<qint64> CrmContactParser::idOf(const Json& element) {
    if (!element.is_object()) return std::nullopt;
    return lenientInt(json::at(element, "id"));
}

// The next page may come as a number or as a link that carries it, so a link ending in
// "?search=ann&page=3" gives 3. The number is tried first, and the value is treated as an address
// only when that fails. Null, an invalid address or a link without a page item gives none, which
// means no next page.
std::optional<qint64> CrmContactParser::nextPage(const Json& value) {
    if (value.is_null()) return std::nullopt;
    if (auto number = lenientInt(value)) return number;
    const QUrl address(valueText(value));
    if (!address.isValid()) return std::nullopt;
    const QUrlQuery query(address);
    if (!query.hasQueryItem(QStringLiteral("page"))) return std::nullopt;
    // The item's text is wrapped as JSON so that the same lenient rule decides what counts as a
    // number. Full decoding comes first, so percent-encoded digits are read as well.
    return lenientInt(Json(query.queryItemValue(QStringLiteral("page"), QUrl::FullyDecoded).toStdString()));
}

// Brings a number to one form, a plus followed by what was kept: "44 (20) 79-46" becomes
// "+44207946", and "+44 20" becomes "+4420". Text without a digit or a plus, such as "none", gives
// no phone at all.
std::optional<QString> CrmContactParser::phone(const Json& value) {
    const auto text = lenientString(value);
    if (!text) return std::nullopt;
    QString kept;
    for (const QChar c : *text)
        if ((c >= u'0' && c <= u'9') || c == u'+') kept.append(c);
    if (kept.isEmpty()) return std::nullopt;
    return kept.startsWith(u'+') ? kept : u'+' + kept;
}

// The number is what makes an entry worth keeping: without a usable one the entry is dropped,
// while a missing id is merely recorded as none.
std::optional<CrmContactPhoneEntity> CrmContactParser::phoneOf(const Json& item) {
    if (!item.is_object()) return std::nullopt;
    auto number = phone(json::at(item, "number"));
    if (!number) return std::nullopt;
    return CrmContactPhoneEntity{lenientInt(json::at(item, "id")), *std::move(number),
                                 isTrue(json::at(item, "is_primary"))};
}

// Anything but an array gives an empty list, and unreadable entries are skipped. The rest keep the
// order they were sent in, which primaryOf depends on when no entry is marked.
QList<CrmContactPhoneEntity> CrmContactParser::phonesOf(const Json& list) {
    QList<CrmContactPhoneEntity> phones;
    if (!list.is_array()) return phones;
    for (const Json& item : list)
        if (auto read = phoneOf(item)) phones.append(std::move(*read));
    return phones;
}

// The first entry marked primary wins, so of A, B (primary) and C (primary) it picks B. With none
// marked it falls back to A, the first, and only an empty list gives none.
std::optional<CrmContactPhoneEntity> CrmContactParser::primaryOf(const QList<CrmContactPhoneEntity>& phones) {
    for (const auto& p : phones)
        if (p.isPrimary) return p;
    if (phones.isEmpty()) return std::nullopt;
    return phones.first();
}

// A ready "name" wins over the two parts. A missing part is not added to the list, so a last name
// alone comes out without a leading space. When nothing usable is there the result is none, and
// each caller picks its own fallback.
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

// Unlike personName this looks at "name" alone, which suits references such as an industry or a
// country. A bare id in place of the object has no name to give.
std::optional<QString> CrmContactParser::nameOf(const Json& value) {
    if (!value.is_object()) return std::nullopt;
    return lenientString(json::at(value, "name"));
}

std::optional<CrmContactListItemEntity> CrmContactParser::listItem(const Json& e) {
    const auto id = idOf(e);
    if (!id) return std::nullopt;
    const QList<CrmContactPhoneEntity> phones = phonesOf(json::at(e, "phone_numbers"));
    // A pointer, because the source may have to change: a contact without "company" takes the
    // first entry of its "companies" list.
    const Json* company = &json::at(e, "company");
    if (company->is_null()) {
        const Json& companies = json::at(e, "companies");
        // Stands for no company, so that nameOf can be called without a special case. It is static
        // because the pointer is still used after this block ends.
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
    // Counts the entries as sent, including any that have no id. When contacts is not an array the
    // count is 0.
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
    // Read before the name, which falls back on it: a lead without its own name shows the
    // contact's, and one with neither shows its id, as in "#42".
    row.contactName = personName(contact);
    row.name = lenientString(json::at(e, "name")).value_or(row.contactName.value_or(u'#' + QString::number(*id)));
    if (status.is_object()) {
        row.statusName = lenientString(json::at(status, "name"));
        row.statusColor = lenientString(json::at(status, "color"));
    }
    if (hasContact) row.contactId = lenientInt(json::at(contact, "id"));
    row.companyName = nameOf(json::at(e, "company"));
    row.email = lenientString(json::at(e, "email"));
    // The contact's email and primary phone fill in only where the lead has none of its own. The
    // lead holds a single "phone_number", the contact a "phone_numbers" list, hence the different
    // readers.
    if (!row.email && hasContact) row.email = lenientString(json::at(contact, "email"));
    row.phone = phone(json::at(e, "phone_number"));
    if (!row.phone && hasContact)
        if (const auto primary = primaryOf(phonesOf(json::at(contact, "phone_numbers")))) row.phone = primary->number;
    row.ownerName = personName(json::at(e, "owner"));
    row.sourceName = nameOf(json::at(e, "source"));
    row.createdAt = lenientDate(json::at(e, "created_at"));
    return row;
}

// Takes a reference in either form: {"id": 5} and a bare 5 both give 5.
std::optional<qint64> CrmContactParser::referenceId(const Json& value) {
    return lenientInt(value.is_object() ? json::at(value, "id") : value);
}

namespace {

using Detail = CrmOpportunityDetailParser;

// Links that can't be read are left out, so the result may be shorter than the list sent.
QList<CrmOpportunityLinkRef> linksOf(const Json& list) {
    QList<CrmOpportunityLinkRef> out;
    if (!list.is_array()) return out;
    for (const Json& item : list)
        if (auto link = Detail::link(item)) out.append(*link);
    return out;
}

QList<QString> textsOf(const Json& list) {
    QList<QString> out;
    if (!list.is_array()) return out;
    for (const Json& item : list)
        if (auto text = lenientString(item)) out.append(*text);
    return out;
}

// Those that `first` picks come first, the others after, each in its order.
template <class T, class Pick>
void firstThose(QList<T>& items, Pick first) {
    std::stable_partition(items.begin(), items.end(), first);
}

}  // namespace

std::optional<CrmContactDetailEntity> CrmContactParser::detail(const Json& b) {
    const auto id = idOf(b);
    if (!id) return std::nullopt;
    CrmContactDetailEntity c;
    c.id = *id;
    auto first = lenientString(json::at(b, "first_name"));
    c.lastName = lenientString(json::at(b, "last_name"));
    const auto full = lenientString(json::at(b, "full_name"));
    // The full name is split only when first_name is missing, and then it also replaces the last
    // name read above. "Ada King Noel" gives "Ada" and "King Noel"; "Ada" alone gives no last
    // name, even if one was sent.
    if (!first && full) {
        const QStringList words = full->split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        // value(0) yields an empty text when there are no words, where plain indexing would be out
        // of range.
        first = words.value(0);
        c.lastName = words.size() > 1 ? std::optional(words.mid(1).join(u' ')) : std::nullopt;
    }
    c.firstName = first.value_or(QString());
    c.avatarUrl = lenientString(json::at(b, "avatar_url"));
    c.email = lenientString(json::at(b, "email"));
    c.additionalEmails = textsOf(json::at(b, "additional_emails"));
    c.landline = phone(json::at(b, "landline_number"));
    c.jobTitle = lenientString(json::at(b, "job_title"));
    c.linkedin = lenientString(json::at(b, "linkedin"));
    c.phones = phonesOf(json::at(b, "phone_numbers"));
    // All numbers are kept and the primary ones move to the front, so the first entry is the same
    // one primaryOf would choose.
    firstThose(c.phones, [](const CrmContactPhoneEntity& p) { return p.isPrimary; });
    c.tags = Detail::tags(json::at(b, "tags"));
    c.responsible = Detail::person(json::at(b, "responsible"));
    c.createdBy = Detail::person(json::at(b, "created_by"));
    c.modifiedBy = Detail::person(json::at(b, "modified_by"));
    const Json& companies = json::at(b, "companies");
    if (companies.is_array())
        for (const Json& item : companies)
            if (const auto companyId = idOf(item))
                c.companies.append({*companyId,
                                    lenientString(json::at(item, "name")).value_or(u'#' + QString::number(*companyId)),
                                    isTrue(json::at(item, "is_client"))});
    // Only reorders, so it must follow the loop that fills the list: companies 7, 9, 4 with main
    // company 9 become 9, 7, 4. A main company that is not in the list is not added to it.
    const Json& main = json::at(b, "company");
    if (main.is_object())
        if (const auto mainId = lenientInt(json::at(main, "id")))
            firstThose(c.companies, [&](const CrmContactCompanyRef& r) { return r.id == *mainId; });
    c.opportunities = linksOf(json::at(b, "opportunities"));
    c.leads = linksOf(json::at(b, "leads"));
    c.isClient = isTrue(json::at(b, "is_client"));
    c.wonDealsCount = lenientInt(json::at(b, "won_deals_count")).value_or(0);
    c.gdprBlocked = isTrue(json::at(b, "gdpr_blocked"));
    c.undocumentedFields = textsOf(json::at(b, "undocumented_fields"));
    c.createdAt = lenientDate(json::at(b, "created_at"));
    c.modifiedAt = lenientDate(json::at(b, "modified_at"));
    c.customFields = Detail::customFields(json::at(b, "custom_field_values"));
    return c;
}

std::optional<CrmCompanyDetailEntity> CrmContactParser::companyDetail(const Json& b) {
    const auto id = idOf(b);
    if (!id) return std::nullopt;
    CrmCompanyDetailEntity c;
    c.id = *id;
    c.name = lenientString(json::at(b, "name")).value_or(u'#' + QString::number(*id));
    c.isClient = isTrue(json::at(b, "is_client"));
    c.vatCode = lenientString(json::at(b, "vat_code"));
    c.responsible = Detail::person(json::at(b, "responsible"));
    // The same value is read twice because it can come as an object or as a bare id. A bare 5
    // fills the id and leaves the name unset. Size and country below work the same way.
    c.industryName = nameOf(json::at(b, "industry"));
    c.industryId = referenceId(json::at(b, "industry"));
    c.subIndustryName = nameOf(json::at(b, "sub_industry"));
    c.sizeName = nameOf(json::at(b, "size"));
    c.sizeId = referenceId(json::at(b, "size"));
    c.countryName = nameOf(json::at(b, "country"));
    c.countryId = referenceId(json::at(b, "country"));
    c.city = lenientString(json::at(b, "city"));
    c.address = lenientString(json::at(b, "address"));
    c.website = lenientString(json::at(b, "website"));
    c.linkedin = lenientString(json::at(b, "linkedin"));
    c.email = lenientString(json::at(b, "email"));
    // The main number is added before the additional ones, so it leads the list whenever it is
    // readable.
    if (auto main = phone(json::at(b, "phone"))) c.phones.append(*main);
    const Json& more = json::at(b, "additional_phones");
    if (more.is_array())
        for (const Json& item : more)
            if (auto number = phone(item.is_object() ? json::at(item, "number") : item)) c.phones.append(*number);
    c.notes = lenientString(json::at(b, "notes"));
    c.tags = Detail::tags(json::at(b, "tags"));
    const Json& contacts = json::at(b, "contacts");
    if (contacts.is_array())
        for (const Json& item : contacts) {
            const auto contactId = idOf(item);
            if (!contactId) continue;
            CrmCompanyContactRef ref;
            ref.id = *contactId;
            // A contact with neither a name nor its parts is still listed, as "#" and its id,
            // because the id is enough to open it.
            ref.name = personName(item).value_or(u'#' + QString::number(*contactId));
            ref.jobTitle = lenientString(json::at(item, "job_title"));
            if (const auto primary = primaryOf(phonesOf(json::at(item, "phone_numbers")))) ref.phone = primary->number;
            ref.email = lenientString(json::at(item, "email"));
            ref.isPrimary = isTrue(json::at(item, "is_primary"));
            ref.isClient = isTrue(json::at(item, "is_client"));
            c.contacts.append(ref);
        }
    // Done once the list is complete; contacts not marked primary keep their sent order after the
    // marked ones.
    firstThose(c.contacts, [](const CrmCompanyContactRef& r) { return r.isPrimary; });
    c.opportunities = linksOf(json::at(b, "opportunities"));
    c.leads = linksOf(json::at(b, "leads"));
    c.wonDealsCount = lenientInt(json::at(b, "won_deals_count")).value_or(0);
    c.createdBy = Detail::person(json::at(b, "created_by"));
    c.modifiedBy = Detail::person(json::at(b, "modified_by"));
    c.createdAt = lenientDate(json::at(b, "created_at"));
    c.modifiedAt = lenientDate(json::at(b, "modified_at"));
    c.customFields = Detail::customFields(json::at(b, "custom_field_values"));
    return c;
}

std::optional<CrmLeadDetailEntity> CrmContactParser::leadDetail(const Json& b) {
    const auto id = idOf(b);
    if (!id) return std::nullopt;
    CrmLeadDetailEntity l;
    l.id = *id;
    // A nameless lead goes straight to "#" and its id here, whereas the list row tries the
    // contact's name first.
    l.name = lenientString(json::at(b, "name")).value_or(u'#' + QString::number(*id));
    const Json& status = json::at(b, "status");
    if (status.is_object()) {
        // A status without an id is left unset even if it has a name, but its lead type is still
        // read below.
        if (const auto statusId = lenientInt(json::at(status, "id")))
            l.status = CrmLeadStatusRef{*statusId, lenientString(json::at(status, "name")).value_or(QString()),
                                        lenientString(json::at(status, "color"))};
        const Json& type = json::at(status, "lead_type");
        // The lead type may sit under either key, and "pipeline" is used only when "lead_type" is
        // missing or null.
        const Json& leadType = type.is_null() ? json::at(status, "pipeline") : type;
        l.leadTypeId = referenceId(leadType);
        l.leadTypeName = nameOf(leadType);
    }
    l.engagementPipelineId = lenientInt(json::at(b, "engagement_pipeline_id"));
    l.owner = Detail::person(json::at(b, "owner"));
    const Json& contact = json::at(b, "contact");
    // idOf also covers a contact that is null or not an object, so the block runs only for one
    // that can be referred to.
    if (const auto contactId = idOf(contact)) {
        CrmOpportunityContactRef ref{*contactId, personName(contact).value_or(u'#' + QString::number(*contactId)),
                                     std::nullopt, lenientString(json::at(contact, "email"))};
        if (const auto primary = primaryOf(phonesOf(json::at(contact, "phone_numbers")))) ref.phone = primary->number;
        l.contact = ref;
    }
    l.company = Detail::link(json::at(b, "company"));
    // The lead's own email and phone stay as sent; the contact's are found in the contact
    // reference and are not copied over as they are in the list row.
    l.email = lenientString(json::at(b, "email"));
    l.phone = phone(json::at(b, "phone_number"));
    l.website = lenientString(json::at(b, "website"));
    l.linkedin = lenientString(json::at(b, "linkedin"));
    l.city = lenientString(json::at(b, "city"));
    l.address = lenientString(json::at(b, "address"));
    l.comment = lenientString(json::at(b, "comment"));
    l.sourceId = referenceId(json::at(b, "source"));
    l.sourceName = nameOf(json::at(b, "source"));
    l.industryId = referenceId(json::at(b, "industry"));
    l.industryName = nameOf(json::at(b, "industry"));
    l.subIndustryName = nameOf(json::at(b, "sub_industry"));
    l.sizeId = referenceId(json::at(b, "size"));
    l.sizeName = nameOf(json::at(b, "size"));
    l.countryId = referenceId(json::at(b, "country"));
    l.countryName = nameOf(json::at(b, "country"));
    l.reasonName = nameOf(json::at(b, "reason"));
    l.demoDate = lenientDate(json::at(b, "demo_date"));
    l.conversionAt = lenientDate(json::at(b, "conversion_at"));
    l.tags = Detail::tags(json::at(b, "tags"));
    l.createdBy = Detail::person(json::at(b, "created_by"));
    l.modifiedBy = Detail::person(json::at(b, "modified_by"));
    l.createdAt = lenientDate(json::at(b, "created_at"));
    l.modifiedAt = lenientDate(json::at(b, "modified_at"));
    l.customFields = Detail::customFields(json::at(b, "custom_field_values"));
    return l;
}

// No id is needed here, only an object. A flag that is missing or not a boolean reads as false,
// which for the two marketing flags means not allowed. The values are matched by position, so
// their order must follow the entity's.
std::optional<CrmContactPermissionsEntity> CrmContactParser::permissions(const Json& b) {
    if (!b.is_object()) return std::nullopt;
    return CrmContactPermissionsEntity{Detail::enumOf(json::at(b, "operational_status")),
                                       Detail::enumOf(json::at(b, "marketing_status")),
                                       isTrue(json::at(b, "marketing_personalized_allowed")),
                                       isTrue(json::at(b, "marketing_mass_allowed")),
                                       isTrue(json::at(b, "gdpr_blocked")),
                                       lenientDate(json::at(b, "modified_at"))};
}

QList<CrmFilterOptionEntity> CrmContactParser::leadStatuses(const Json& b) {
    QList<CrmFilterOptionEntity> out;
    // The rows may come as a bare array or under "results" in an object; any other shape gives an
    // empty list.
    const Json& rows = b.is_object() ? json::at(b, "results") : b;
    if (!rows.is_array()) return out;
    for (const Json& row : rows) {
        if (!row.is_object()) continue;
        const Json& key = json::at(row, "key");
        // Only a key that is a JSON number is taken. The test comes before lenientInt because that
        // one is also used to read numbers out of text.
        if (!key.is_number()) continue;
        const auto id = lenientInt(key);
        if (!id) continue;
        const Json& label = json::at(row, "label");
        // A row without a label is kept with an empty one, and a label of another kind is turned
        // into text.
        out.append({*id, label.is_null() ? QString() : valueText(label)});
    }
    return out;
}

}  // namespace crm_data
