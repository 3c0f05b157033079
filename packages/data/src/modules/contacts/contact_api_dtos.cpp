#include "data/modules/contacts/dto/contact_api_dtos.h"

#include <algorithm>

#include "common/record_form.h"
#include "common/record_json.h"
#include "common/record_read.h"

namespace data {

using common::Json;
using common::SharedList;
namespace json = common::json;

namespace {

// A list of records under `key`, none when missing or null.
template <class Dto>
std::optional<QList<Dto>> records(const Json& j, const char* key) {
    return json::optRecordList<Dto>(j, key);
}

}  // namespace

std::optional<GroupContactsApiValue> dynamicFromJson(const Json& value) {
    if (value.is_null()) return std::nullopt;
    if (!value.is_array()) return GroupContactsApiValue{value};
    // Only a list of objects can be a list of contacts (and the ids are not
    // tried by failing on them first).
    if (std::all_of(value.begin(), value.end(), [](const Json& item) { return item.is_object(); })) {
        try {
            return GroupContactsApiValue{SharedList<ContactApiDto>(json::recordList<ContactApiDto>(value, "contacts"))};
        } catch (const std::exception&) {
            return std::nullopt;  // objects that are no contacts are no ids either
        }
    }
    QList<qint64> ids;
    ids.reserve(qsizetype(value.size()));
    for (const Json& item : value) {
        if (!item.is_number_integer() && !item.is_number_unsigned()) return std::nullopt;
        if (item.is_number_unsigned() && item.get<quint64>() > quint64(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        ids << item.get<qint64>();
    }
    return GroupContactsApiValue{ids};
}

Json GroupContactsApiValue::toJson() const {
    if (const auto* list = contacts()) return common::JsonTreeWriter::toTree(*list);
    if (const auto* list = ids()) return common::JsonTreeWriter::toTree(*list);
    return std::get<Json>(value);
}

bool GroupContactsApiValue::operator==(const GroupContactsApiValue& other) const { return value == other.value; }

QString GroupContactsApiValue::toString() const {
    if (const auto* list = contacts()) return common::record_form::valueText(*list);
    if (const auto* list = ids()) return common::record_form::valueText(*list);
    return common::jsonTextForm(std::get<Json>(value));
}

GroupApiDto GroupApiDto::fromJson(const Json& j) {
    json::expectObject(j, "group");
    GroupApiDto dto;
    dto.id = json::optInt(j, "id");
    dto.contactsCount = json::optInt(j, "contacts_count");
    if (auto subgroups = records<GroupApiDto>(j, "subgroups")) dto.subgroups = SharedList<GroupApiDto>(*subgroups);
    dto.contacts = dynamicFromJson(json::at(j, "contacts"));
    dto.title = json::requireString(j, "title");
    dto.description = json::optString(j, "description");
    dto.parent = json::optInt(j, "parent").value_or(0);
    dto.isPublic = json::optBool(j, "is_public").value_or(false);
    dto.userId = json::optString(j, "user");
    return dto;
}

ResponseGroupsApiDto ResponseGroupsApiDto::fromJson(const Json& j) {
    json::expectObject(j, "groups page");
    const Json& next = json::at(j, "next");
    return {json::optInt(j, "id"), json::optInt(j, "count"), next.is_null() ? std::nullopt : std::optional(next),
            json::optInt(j, "previous"), records<GroupApiDto>(j, "results")};
}

AddressApiDto AddressApiDto::fromJson(const Json& j) {
    json::expectObject(j, "address");
    AddressApiDto dto;
    dto.id = json::optInt(j, "id");
    dto.addressType = json::optString(j, "address_type").value_or(QStringLiteral("home"));
    dto.street = json::requireString(j, "street");
    dto.country = json::requireString(j, "country");
    dto.state = json::requireString(j, "state");
    dto.city = json::requireString(j, "city");
    dto.zipCode = json::requireString(j, "zip_code");
    dto.contact = json::optInt(j, "contact");
    return dto;
}

OpportunityApiDto OpportunityApiDto::fromJson(const Json& j) {
    json::expectObject(j, "opportunity");
    return {json::optInt(j, "id"), json::optString(j, "name"), json::optString(j, "owner"),
            json::optString(j, "product"), json::optString(j, "price")};
}

LeadApiDto LeadApiDto::fromJson(const Json& j) {
    json::expectObject(j, "lead");
    return {json::optInt(j, "id"), json::optString(j, "name"), json::optString(j, "owner"), json::optInt(j, "phone"),
            records<OpportunityApiDto>(j, "opportunities")};
}

ContactApiDto ContactApiDto::fromJson(const Json& j) {
    json::expectObject(j, "contact");
    ContactApiDto dto;
    dto.id = json::optInt(j, "id");
    dto.userId = json::optString(j, "user");
    dto.photo = json::optRecord<AttachmentApiDto>(j, "photo");
    dto.familyNotes = json::optString(j, "family_notes");
    dto.generalNotes = json::optString(j, "general_notes");
    dto.birthday = json::optString(j, "birthday");
    dto.linkedin = json::optString(j, "linkedin");
    dto.webLink = json::optString(j, "website");
    dto.organization = json::optString(j, "organization");
    dto.jobTitle = json::optString(j, "job_title");
    dto.email = json::optString(j, "email");
    dto.phone = json::optString(j, "phone");
    dto.firstName = json::optString(j, "first_name");
    dto.lastName = json::optString(j, "last_name");
    dto.fullName = json::optString(j, "full_name");
    dto.addresses = records<AddressApiDto>(j, "addresses");
    dto.reminders = records<ReminderApiDto>(j, "reminders");
    dto.interactions = records<InteractionApiDto>(j, "interactions");
    dto.tags = records<TagApiDto>(j, "tags");
    dto.groups = records<GroupApiDto>(j, "groups");
    dto.dateAdded = json::optString(j, "created_at");
    dto.crmId = json::optInt(j, "crm_contact_id");
    dto.leadIds = json::optIntList(j, "lead_ids").value_or(QList<qint64>());
    dto.leads = records<LeadApiDto>(j, "leads");
    dto.opportunities = json::optIntList(j, "opportunity_ids").value_or(QList<qint64>());
    if (const auto synced = json::optString(j, "last_synced_at")) {
        dto.lastSync = common::DateTime::tryParse(*synced);
        if (!dto.lastSync) throw common::TypeError("type error: \"last_synced_at\" is not a date-time");
    }
    dto.lead = json::optInt(j, "lead");
    return dto;
}

SmallContactApiDto SmallContactApiDto::fromJson(const Json& j) {
    json::expectObject(j, "contact summary");
    return {json::optInt(j, "id"), json::optString(j, "phone"), json::optString(j, "first_name"),
            json::optString(j, "last_name"), json::optString(j, "full_name")};
}

ConnectionApiDto ConnectionApiDto::fromJson(const Json& j) {
    json::expectObject(j, "connection");
    return {json::optInt(j, "id"), json::optString(j, "name"), json::optString(j, "phone"), json::optString(j, "type"),
            json::optIntList(j, "links")};
}

ResponseContactsApiDto ResponseContactsApiDto::fromJson(const Json& j) {
    json::expectObject(j, "contacts page");
    return {json::optInt(j, "id"), json::optInt(j, "count"), json::optInt(j, "next"),
            records<ContactApiDto>(j, "results")};
}

template <class Out>
void fieldsOf(const GroupApiDto& r, Out& out) {
    out.field("id", "id", r.id);
    out.field("contactsCount", "contacts_count", r.contactsCount);
    out.field("subgroups", "subgroups", r.subgroups);
    out.field("contacts", "contacts", r.contacts);
    out.field("title", "title", r.title);
    out.field("description", "description", r.description);
    out.field("parent", "parent", r.parent);
    out.field("isPublic", "is_public", r.isPublic);
    out.field("userId", "user", r.userId);
}

template <class Out>
void fieldsOf(const ResponseGroupsApiDto& r, Out& out) {
    out.field("id", "id", r.id);
    out.field("count", "count", r.count);
    out.field("next", "next", r.next);
    out.field("previous", "previous", r.previous);
    out.field("results", "results", r.results);
}

template <class Out>
void fieldsOf(const AddressApiDto& r, Out& out) {
    out.field("id", "id", r.id);
    out.field("addressType", "address_type", r.addressType);
    out.field("street", "street", r.street);
    out.field("country", "country", r.country);
    out.field("state", "state", r.state);
    out.field("city", "city", r.city);
    out.field("zipCode", "zip_code", r.zipCode);
    out.field("contact", "contact", r.contact);
}

template <class Out>
void fieldsOf(const OpportunityApiDto& r, Out& out) {
    out.field("id", "id", r.id);
    out.field("name", "name", r.name);
    out.field("ownerName", "owner", r.ownerName);
    out.field("product", "product", r.product);
    out.field("price", "price", r.price);
}

template <class Out>
void fieldsOf(const LeadApiDto& r, Out& out) {
    out.field("id", "id", r.id);
    out.field("leadName", "name", r.leadName);
    out.field("ownerName", "owner", r.ownerName);
    out.field("phoneNumber", "phone", r.phoneNumber);
    out.field("opportunities", "opportunities", r.opportunities);
}

template <class Out>
void fieldsOf(const ContactApiDto& r, Out& out) {
    out.field("id", "id", r.id);
    out.field("userId", "user", r.userId);
    out.field("photo", "photo", r.photo);
    out.field("familyNotes", "family_notes", r.familyNotes);
    out.field("generalNotes", "general_notes", r.generalNotes);
    out.field("birthday", "birthday", r.birthday);
    out.field("linkedin", "linkedin", r.linkedin);
    out.field("webLink", "website", r.webLink);
    out.field("organization", "organization", r.organization);
    out.field("jobTitle", "job_title", r.jobTitle);
    out.field("email", "email", r.email);
    out.field("phone", "phone", r.phone);
    out.field("firstName", "first_name", r.firstName);
    out.field("lastName", "last_name", r.lastName);
    out.field("fullName", "full_name", r.fullName);
    out.field("addresses", "addresses", r.addresses);
    out.field("reminders", "reminders", r.reminders);
    out.field("interactions", "interactions", r.interactions);
    out.field("tags", "tags", r.tags);
    out.field("groups", "groups", r.groups);
    out.field("dateAdded", "created_at", r.dateAdded);
    out.field("crmId", "crm_contact_id", r.crmId);
    out.field("leadIds", "lead_ids", r.leadIds);
    out.field("leads", "leads", r.leads);
    out.field("opportunities", "opportunity_ids", r.opportunities);
    out.field("lastSync", "last_synced_at", r.lastSync);
    out.field("lead", "lead", r.lead);
}

template <class Out>
void fieldsOf(const SmallContactApiDto& r, Out& out) {
    out.field("id", "id", r.id);
    out.field("phone", "phone", r.phone);
    out.field("firstName", "first_name", r.firstName);
    out.field("lastName", "last_name", r.lastName);
    out.field("fullName", "full_name", r.fullName);
}

template <class Out>
void fieldsOf(const ConnectionApiDto& r, Out& out) {
    out.field("id", "id", r.id);
    out.field("name", "name", r.name);
    out.field("phone", "phone", r.phone);
    out.field("type", "type", r.type);
    out.field("links", "links", r.links);
}

template <class Out>
void fieldsOf(const ResponseContactsApiDto& r, Out& out) {
    out.field("id", "id", r.id);
    out.field("count", "count", r.count);
    out.field("next", "next", r.next);
    out.field("results", "results", r.results);
}

RECORD_JSON_AND_TEXT(GroupApiDto)
RECORD_JSON_AND_TEXT(ResponseGroupsApiDto)
RECORD_JSON_AND_TEXT(AddressApiDto)
RECORD_JSON_AND_TEXT(OpportunityApiDto)
RECORD_JSON_AND_TEXT(LeadApiDto)
RECORD_JSON_AND_TEXT(ContactApiDto)
RECORD_JSON_AND_TEXT(SmallContactApiDto)
RECORD_JSON_AND_TEXT(ConnectionApiDto)
RECORD_JSON_AND_TEXT(ResponseContactsApiDto)

}  // namespace data
