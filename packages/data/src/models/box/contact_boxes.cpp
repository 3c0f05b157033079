/*
 * Describes to the store how contact and group rows are laid out: the entity's name, its id field
 * and where ids come from, the stored properties, then any indexes and relations. Each function
 * builds its schema in a static local on the first call and returns that same object from then on,
 * so the code that reads, writes or clears these rows shares one description. Relations give their
 * target as a function, which lets contacts and groups refer to each other although neither schema
 * can be complete before the other.
 */
#include "data/models/box/contacts/contact_boxes.h"

namespace data {

using store::EntitySchema;
using store::IdAssignment;
using store::Index;
using store::property;
using store::toMany;

// The id is Fixed: it comes with the contact and is not handed out by the store. The group schema
// is passed as a function and must not be called while this static is being built, since it refers
// back here and re-entering an unfinished static's initialisation is undefined.
const EntitySchema<ContactBox>& contactBoxSchema() {
    // Quoted names are separate from the C++ members, so a member can be renamed while the stored
    // name stays as it is.
    static const EntitySchema<ContactBox> schema(
        QStringLiteral("ContactBox"), QStringLiteral("contactId"), &ContactBox::contactId, IdAssignment::Fixed,
        {property(QStringLiteral("userId"), &ContactBox::userId),
         property(QStringLiteral("imageUrl"), &ContactBox::imageUrl),
         property(QStringLiteral("phone"), &ContactBox::phone),
         property(QStringLiteral("firstName"), &ContactBox::firstName),
         property(QStringLiteral("lastName"), &ContactBox::lastName),
         property(QStringLiteral("fullName"), &ContactBox::fullName),
         property(QStringLiteral("opportunities"), &ContactBox::opportunities),
         property(QStringLiteral("leads"), &ContactBox::leads), property(QStringLiteral("crmId"), &ContactBox::crmId),
         property(QStringLiteral("lastSync"), &ContactBox::lastSync),
         property(QStringLiteral("familyNotes"), &ContactBox::familyNotes),
         property(QStringLiteral("generalNotes"), &ContactBox::generalNotes),
         property(QStringLiteral("birthday"), &ContactBox::birthday),
         property(QStringLiteral("linkedin"), &ContactBox::linkedin),
         property(QStringLiteral("webLink"), &ContactBox::webLink),
         property(QStringLiteral("organization"), &ContactBox::organization),
         property(QStringLiteral("jobTitle"), &ContactBox::jobTitle),
         property(QStringLiteral("email"), &ContactBox::email),
         property(QStringLiteral("dateAdded"), &ContactBox::dateAdded)},
        {}, {toMany(QStringLiteral("groups"), &ContactBox::groups, &groupBoxSchema)});
    // The reference stays valid until the program's statics are destroyed, so callers may hold on
    // to it.
    return schema;
}

// Groups nest through a relation to this same schema; taking the function's own address is fine
// during the build, calling it would not be. `contactIds` is a plain property and `contacts` a
// relation to ContactBox rows, so they are separate data and a writer has to see to both. One
// index covers idUser and parent together, which suits finding a user's groups under a given
// parent.
const EntitySchema<GroupBox>& groupBoxSchema() {
    static const EntitySchema<GroupBox> schema(
        QStringLiteral("GroupBox"), QStringLiteral("groupId"), &GroupBox::groupId, IdAssignment::Fixed,
        {property(QStringLiteral("idUser"), &GroupBox::idUser),
         property(QStringLiteral("contactsCount"), &GroupBox::contactsCount),
         property(QStringLiteral("contactIds"), &GroupBox::contactIds),
         property(QStringLiteral("title"), &GroupBox::title),
         property(QStringLiteral("description"), &GroupBox::description),
         property(QStringLiteral("parent"), &GroupBox::parent),
         property(QStringLiteral("isPublic"), &GroupBox::isPublic)},
        {Index{{GroupBox_::idUser, GroupBox_::parent}}},
        {toMany(QStringLiteral("subgroups"), &GroupBox::subgroups, &groupBoxSchema),
         toMany(QStringLiteral("contacts"), &GroupBox::contacts, &contactBoxSchema)});
    return schema;
}

// A row is one page of a group's contacts, found by group and page and not by its id, which is why
// the store assigns the id and the index covers that pair. Pages 1 and 2 of group 7 are two rows
// with groupId 7. A page written as new gets another id, so replacing one means finding the stored
// row first.
const EntitySchema<ContactsResponseBox>& contactsResponseBoxSchema() {
    static const EntitySchema<ContactsResponseBox> schema(
        QStringLiteral("ContactsResponseBox"), QStringLiteral("responseBoxId"), &ContactsResponseBox::responseBoxId,
        IdAssignment::Store,
        {property(QStringLiteral("contactsCount"), &ContactsResponseBox::contactsCount),
         property(QStringLiteral("page"), &ContactsResponseBox::page),
         property(QStringLiteral("groupId"), &ContactsResponseBox::groupId)},
        {Index{{ContactsResponseBox_::groupId, ContactsResponseBox_::page}}},
        {toMany(QStringLiteral("contacts"), &ContactsResponseBox::contacts, &contactBoxSchema)});
    return schema;
}

// Ids come from the store, so they say nothing about which phone contact a row holds, and writing
// the same contact as new gives it a different id. With no indexes or relations, the last
// arguments are left out.
const EntitySchema<PhoneContactBox>& phoneContactBoxSchema() {
    static const EntitySchema<PhoneContactBox> schema(
        QStringLiteral("PhoneContactBox"), QStringLiteral("id"), &PhoneContactBox::id, IdAssignment::Store,
        {property(QStringLiteral("phone"), &PhoneContactBox::phone),
         property(QStringLiteral("formattedPhone"), &PhoneContactBox::formattedPhone),
         property(QStringLiteral("firstName"), &PhoneContactBox::firstName),
         property(QStringLiteral("lastName"), &PhoneContactBox::lastName),
         property(QStringLiteral("displayName"), &PhoneContactBox::displayName)});
    return schema;
}

// Holds a subset of ContactBox's properties under the same contactId, but as an entity of its own:
// one id can be present in both, and a change to one row doesn't reach the other.
const EntitySchema<SmallContactBox>& smallContactBoxSchema() {
    static const EntitySchema<SmallContactBox> schema(
        QStringLiteral("SmallContactBox"), QStringLiteral("contactId"), &SmallContactBox::contactId,
        IdAssignment::Fixed,
        {property(QStringLiteral("userId"), &SmallContactBox::userId),
         property(QStringLiteral("phone"), &SmallContactBox::phone),
         property(QStringLiteral("firstName"), &SmallContactBox::firstName),
         property(QStringLiteral("lastName"), &SmallContactBox::lastName),
         property(QStringLiteral("fullName"), &SmallContactBox::fullName),
         property(QStringLiteral("dateAdded"), &SmallContactBox::dateAdded)});
    return schema;
}

// Close to ContactBox but separate from it, without the image, full name, last sync and groups. A
// reader who needs a full name has to build it from firstName and lastName.
const EntitySchema<CrmContactBox>& crmContactBoxSchema() {
    static const EntitySchema<CrmContactBox> schema(
        QStringLiteral("CrmContactBox"), QStringLiteral("contactId"), &CrmContactBox::contactId, IdAssignment::Fixed,
        {property(QStringLiteral("userId"), &CrmContactBox::userId),
         property(QStringLiteral("phone"), &CrmContactBox::phone),
         property(QStringLiteral("firstName"), &CrmContactBox::firstName),
         property(QStringLiteral("lastName"), &CrmContactBox::lastName),
         property(QStringLiteral("opportunities"), &CrmContactBox::opportunities),
         property(QStringLiteral("leads"), &CrmContactBox::leads),
         property(QStringLiteral("crmId"), &CrmContactBox::crmId),
         property(QStringLiteral("familyNotes"), &CrmContactBox::familyNotes),
         property(QStringLiteral("generalNotes"), &CrmContactBox::generalNotes),
         property(QStringLiteral("birthday"), &CrmContactBox::birthday),
         property(QStringLiteral("linkedin"), &CrmContactBox::linkedin),
         property(QStringLiteral("webLink"), &CrmContactBox::webLink),
         property(QStringLiteral("organization"), &CrmContactBox::organization),
         property(QStringLiteral("jobTitle"), &CrmContactBox::jobTitle),
         property(QStringLiteral("email"), &CrmContactBox::email),
         property(QStringLiteral("dateAdded"), &CrmContactBox::dateAdded)});
    return schema;
}

}  // namespace data
