/*
 * Describes the contact records field by field, so that shared macros can derive their text and
 * hash from one list. Each fieldsOf overload feeds a record's members to an output object, whose
 * type decides what becomes of them. PostContactEntity also names a key for each member, from
 * which its JSON is written. The two enum functions give a connection type its printed form and
 * its wire form. A member left out of its list is missing from everything derived from that list.
 */
#include <array>

#include "common/record_form.h"
#include "common/record_json.h"
#include "domain/modules/contacts/entities/connection_entity.h"
#include "domain/modules/contacts/entities/contact_entity.h"
#include "domain/modules/contacts/entities/post_contact_entity.h"

namespace domain {

// The names stand without their enumerators, so their order has to follow the declaration of
// ConnectionType. A type added in the middle there needs its name at the same place here.
QString toString(ConnectionType type) {
    static constexpr std::array names{"lead", "contact", "opportunity"};
    return common::record_form::enumText("ConnectionType", names, type);
}

// Unlike toString, this matches by enumerator, so reordering the enum does not change what is
// sent.
QString wireText(ConnectionType type) {
    switch (type) {
        case ConnectionType::lead: return QStringLiteral("lead");
        case ConnectionType::contact: return QStringLiteral("contact");
        case ConnectionType::opportunity: return QStringLiteral("opportunity");
    }
    // Reached just for a value outside the three cases. With no default label, a compiler can warn
    // when a new enumerator has no case.
    return QString();
}

// The output type is a template parameter, so one list serves different outputs. Each label
// repeats the member's name, and the calls run in the order written.
template <class Out>
void fieldsOf(const TagEntity& r, Out& out) {
    out.field("id", r.id);
    out.field("title", r.title);
}

template <class Out>
void fieldsOf(const AddressEntity& r, Out& out) {
    out.field("id", r.id);
    out.field("addressType", r.addressType);
    out.field("street", r.street);
    out.field("country", r.country);
    out.field("state", r.state);
    out.field("city", r.city);
    out.field("zipCode", r.zipCode);
    out.field("contact", r.contact);
}

// The label connectinType matches the spelling of the member; changing it alone would alter the
// text but not the record.
template <class Out>
void fieldsOf(const ConnectionEntity& r, Out& out) {
    out.field("id", r.id);
    out.field("connectinType", r.connectinType);
    out.field("name", r.name);
    out.field("phone", r.phone);
    out.field("linkIds", r.linkIds);
}

template <class Out>
void fieldsOf(const OpportunityEntity& r, Out& out) {
    out.field("id", r.id);
    out.field("name", r.name);
    out.field("price", r.price);
    out.field("product", r.product);
    out.field("owner", r.owner);
}

template <class Out>
void fieldsOf(const LeadEntity& r, Out& out) {
    out.field("id", r.id);
    out.field("ownerName", r.ownerName);
    out.field("leadName", r.leadName);
    out.field("phoneNumber", r.phoneNumber);
    out.field("opportunities", r.opportunities);
}

// The ids of the contacts and the contacts themselves are separate members, and both are listed,
// so neither can stand in for the other.
template <class Out>
void fieldsOf(const GroupEntity& r, Out& out) {
    out.field("id", r.id);
    out.field("userId", r.userId);
    out.field("contactsCount", r.contactsCount);
    out.field("subgroups", r.subgroups);
    out.field("contactIds", r.contactIds);
    out.field("contacts", r.contacts);
    out.field("title", r.title);
    out.field("description", r.description);
    out.field("isPublic", r.isPublic);
    out.field("parent", r.parent);
}

// The phone as entered in the record and its formatted form are listed separately, as are the lead
// ids and the leads. A new member of ContactEntity needs a line here as well.
template <class Out>
void fieldsOf(const ContactEntity& r, Out& out) {
    out.field("id", r.id);
    out.field("userId", r.userId);
    out.field("image", r.image);
    out.field("familyNotes", r.familyNotes);
    out.field("generalNotes", r.generalNotes);
    out.field("birthday", r.birthday);
    out.field("linkedin", r.linkedin);
    out.field("webLink", r.webLink);
    out.field("organization", r.organization);
    out.field("jobTitle", r.jobTitle);
    out.field("email", r.email);
    out.field("phone", r.phone);
    out.field("formattedPhoneNumber", r.formattedPhoneNumber);
    out.field("firstName", r.firstName);
    out.field("lastName", r.lastName);
    out.field("fullName", r.fullName);
    out.field("address", r.address);
    out.field("reminders", r.reminders);
    out.field("interactions", r.interactions);
    out.field("tags", r.tags);
    out.field("groups", r.groups);
    out.field("dateAdded", r.dateAdded);
    out.field("crmId", r.crmId);
    out.field("leadIds", r.leadIds);
    out.field("leads", r.leads);
    out.field("lastSync", r.lastSync);
    out.field("opportunities", r.opportunities);
    out.field("localData", r.localData);
}

template <class Out>
void fieldsOf(const SmallContactEntity& r, Out& out) {
    out.field("id", r.id);
    out.field("userId", r.userId);
    out.field("phone", r.phone);
    out.field("firstName", r.firstName);
    out.field("lastName", r.lastName);
    out.field("dateAdded", r.dateAdded);
    out.field("fullName", r.fullName);
    out.field("lastSync", r.lastSync);
}

// The page's contacts are listed together with count and nextPage, so two pages with the same
// contacts can still differ in text.
template <class Out>
void fieldsOf(const ResponseContactsEntity& r, Out& out) {
    out.field("id", r.id);
    out.field("contacts", r.contacts);
    out.field("count", r.count);
    out.field("nextPage", r.nextPage);
}

// Three arguments here: the member's label, its JSON key and the value. The key is not always the
// label in snake case: attachmentId goes out as photo, groupIds as groups and tagIds as tags.
// Renaming a member is harmless to the JSON as long as the middle argument stays.
template <class Out>
void fieldsOf(const PostContactEntity& r, Out& out) {
    out.field("firstName", "first_name", r.firstName);
    out.field("lastName", "last_name", r.lastName);
    out.field("email", "email", r.email);
    out.field("phone", "phone", r.phone);
    out.field("attachmentId", "photo", r.attachmentId);
    out.field("jobTitle", "job_title", r.jobTitle);
    out.field("organization", "organization", r.organization);
    out.field("linkedin", "linkedin", r.linkedin);
    out.field("website", "website", r.website);
    out.field("generalNotes", "general_notes", r.generalNotes);
    out.field("groupIds", "groups", r.groupIds);
    out.field("tagIds", "tags", r.tagIds);
    out.field("birthday", "birthday", r.birthday);
}

// These expansions come after the fieldsOf lists they depend on. A new record needs both its list
// above and a line here. PostContactEntity appears twice, since it has a JSON writer besides its
// text and hash; the other records give no JSON keys, so that writer does not suit their lists.
RECORD_TEXT_AND_HASH(TagEntity)
RECORD_TEXT_AND_HASH(AddressEntity)
RECORD_TEXT_AND_HASH(ConnectionEntity)
RECORD_TEXT_AND_HASH(OpportunityEntity)
RECORD_TEXT_AND_HASH(LeadEntity)
RECORD_TEXT_AND_HASH(GroupEntity)
RECORD_TEXT_AND_HASH(ContactEntity)
RECORD_TEXT_AND_HASH(SmallContactEntity)
RECORD_TEXT_AND_HASH(ResponseContactsEntity)
RECORD_TEXT_AND_HASH(PostContactEntity)
RECORD_JSON_WRITER(PostContactEntity)

}  // namespace domain
