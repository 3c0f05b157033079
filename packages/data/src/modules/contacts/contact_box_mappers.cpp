#include "data/modules/contacts/mappers/contact_box_mappers.h"

namespace data {

using common::DateTime;
using domain::ContactEntity;
using domain::GroupEntity;

namespace {

QString fullNameOr(const std::optional<QString>& fullName, const QString& first, const QString& last) {
    return fullName && !fullName->isEmpty() ? *fullName : first + u' ' + last;
}

// The plain fields of a stored group.
GroupEntity groupFields(const GroupBox& box) {
    GroupEntity group;
    group.id = box.groupId;
    group.userId = box.idUser;
    group.contactsCount = box.contactsCount;
    group.contactIds = box.contactIds;
    group.title = box.title;
    group.description = box.description;
    group.isPublic = box.isPublic;
    group.parent = box.parent;
    return group;
}

// The fields a stored contact and a stored CRM contact have alike.
template <class Box>
ContactEntity storedContactFields(const Box& box) {
    ContactEntity c;
    c.id = box.contactId;
    c.userId = box.userId;
    c.familyNotes = box.familyNotes;
    c.generalNotes = box.generalNotes;
    c.birthday = box.birthday;
    c.linkedin = box.linkedin;
    c.webLink = box.webLink;
    c.organization = box.organization;
    c.jobTitle = box.jobTitle;
    c.email = box.email;
    c.phone = box.phone;
    c.formattedPhoneNumber = box.phone;
    c.firstName = box.firstName;
    c.lastName = box.lastName;
    c.crmId = box.crmId;
    c.dateAdded = box.dateAdded;
    c.opportunities = box.opportunities;
    c.localData = false;
    return c;
}

// The other way round: the fields a stored contact and a stored CRM contact
// take alike from a contact.
template <class Box>
Box boxFields(const ContactEntity& c) {
    Box box;
    box.userId = c.userId;
    box.phone = c.phone;
    box.firstName = c.firstName;
    box.lastName = c.lastName;
    box.opportunities = c.opportunities;
    box.crmId = c.crmId;
    box.familyNotes = c.familyNotes;
    box.generalNotes = c.generalNotes;
    box.birthday = c.birthday;
    box.linkedin = c.linkedin;
    box.webLink = c.webLink;
    box.organization = c.organization;
    box.jobTitle = c.jobTitle;
    box.email = c.email;
    box.dateAdded = c.dateAdded;
    return box;
}

QList<ContactEntity> contactsOf(const GroupBox& box) {
    QList<ContactEntity> contacts;
    contacts.reserve(box.contacts.targets().size());
    for (const ContactBox& contact : box.contacts.targets())
        contacts << BoxEntityContactExtension::boxToEntity(contact);
    return contacts;
}

}  // namespace

namespace EntityToDbContactExtension {

ContactBox entityToBox(const ContactEntity& c) {
    ContactBox box = boxFields<ContactBox>(c);
    box.contactId = c.id.value_or(0);
    box.fullName = fullNameOr(c.fullName, c.firstName, c.lastName);
    box.lastSync = c.lastSync;
    if (c.groups) {
        QList<qint64> ids;
        for (const GroupEntity& g : *c.groups) ids << g.id.value_or(0);
        box.groups.replace(ids);
    } else {
        box.groups.setCounted(0);
    }
    return box;
}

}  // namespace EntityToDbContactExtension

namespace BoxEntityContactExtension {

ContactEntity boxToEntity(const ContactBox& box) {
    ContactEntity c = storedContactFields(box);
    c.fullName = fullNameOr(box.fullName, box.firstName, box.lastName);
    c.lastSync = box.lastSync;
    c.reminders = QList<domain::ReminderEntity>();
    c.interactions = QList<domain::InteractionEntity>();
    c.tags = QList<domain::TagEntity>();
    QList<GroupEntity> groups;
    groups.reserve(box.groups.targets().size());
    for (const GroupBox& stored : box.groups.targets()) {
        GroupEntity group = groupFields(stored);
        if (!group.userId) group.userId = box.userId;
        group.contactsCount = stored.contacts.count();
        groups << std::move(group);
    }
    c.groups = std::move(groups);
    return c;
}

}  // namespace BoxEntityContactExtension

namespace CrmBoxEntityContactExtension {

ContactEntity boxToEntity(const CrmContactBox& box) {
    ContactEntity c = storedContactFields(box);
    c.fullName = box.firstName + u' ' + box.lastName;
    c.leadIds = box.leads;
    return c;
}

}  // namespace CrmBoxEntityContactExtension

namespace EntityToCrmBoxExtension {

CrmContactBox entityToBox(const ContactEntity& c) {
    CrmContactBox box = boxFields<CrmContactBox>(c);
    box.contactId = c.crmId.value_or(c.id.value_or(0));
    box.leads = c.leadIds;
    return box;
}

}  // namespace EntityToCrmBoxExtension

namespace DbContactToSmallEntityExtension {

domain::SmallContactEntity boxToEntity(const SmallContactBox& box) {
    return {box.contactId, box.userId,    box.phone,    box.firstName,
            box.lastName,  box.dateAdded, box.fullName, DateTime::now()};
}

}  // namespace DbContactToSmallEntityExtension

namespace PhoneContactToEntityExtension {

ContactEntity boxToEntity(const PhoneContactBox& box) {
    ContactEntity c;
    c.id = 0;
    c.phone = box.phone;
    c.formattedPhoneNumber = box.formattedPhone;
    c.firstName = box.firstName ? *box.firstName : box.displayName.value_or(QString());
    c.lastName = box.lastName.value_or(QString());
    c.fullName =
        box.firstName && box.lastName ? *box.firstName + u' ' + *box.lastName : box.displayName.value_or(QString());
    c.dateAdded = DateTime::now();
    c.interactions = QList<domain::InteractionEntity>();
    c.localData = true;
    return c;
}

}  // namespace PhoneContactToEntityExtension

namespace EntityToDbGroupExtension {

GroupBox entityToBox(const GroupEntity& group) {
    GroupBox box;
    box.groupId = group.id.value_or(0);
    box.idUser = group.userId;
    box.contactsCount = group.contactsCount;
    box.contactIds = group.contactIds;
    box.title = group.title;
    box.description = group.description;
    box.parent = group.parent;
    box.isPublic = group.isPublic;
    QList<qint64> ids;
    QList<GroupBox> subgroups;
    for (const GroupEntity& sub : group.subgroups) {
        if (sub.id.value_or(0) == 0) continue;  // no row can hold it
        subgroups << entityToBox(sub);
        ids << subgroups.last().groupId;
    }
    box.subgroups.setResolved(ids, subgroups);
    box.contacts.setCounted(0);
    return box;
}

}  // namespace EntityToDbGroupExtension

namespace BoxEntityGroupExtension {

GroupEntity boxToEntity(const GroupBox& box) {
    GroupEntity group = groupFields(box);
    group.contacts = contactsOf(box);
    QList<GroupEntity> subgroups;
    subgroups.reserve(box.subgroups.targets().size());
    for (const GroupBox& sub : box.subgroups.targets()) {
        GroupEntity entity = groupFields(sub);
        entity.contacts = contactsOf(sub);
        subgroups << std::move(entity);
    }
    group.subgroups = std::move(subgroups);
    return group;
}

}  // namespace BoxEntityGroupExtension

}  // namespace data
