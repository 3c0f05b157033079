#pragma once

#include "data/models/box/contacts/contact_boxes.h"
#include "domain/modules/contacts/entities/contact_entity.h"

// Between the contact model and the relationship store. What a contact
// keeps through the store: its fields but the leads, the picture, the
// address, reminders, interactions and tags, which come back empty or
// absent; its groups as links, read back with their counts.
namespace data {

namespace EntityToDbContactExtension {
// The contact's groups become its links (a contact without groups leaves
// its stored links as they are); a full name that is empty is the first and
// last name joined by a blank.
ContactBox entityToBox(const domain::ContactEntity& contact);
}  // namespace EntityToDbContactExtension

namespace BoxEntityContactExtension {
// Reads the groups the row was read with: each with its owner (the
// contact's when it has none) and its count of contacts.
domain::ContactEntity boxToEntity(const ContactBox& box);
}  // namespace BoxEntityContactExtension

namespace CrmBoxEntityContactExtension {
domain::ContactEntity boxToEntity(const CrmContactBox& box);
}

namespace EntityToCrmBoxExtension {
// A contact of the CRM, kept under its CRM id (its own id when it has none);
// one with neither has no row: the id is 0, which the store refuses.
CrmContactBox entityToBox(const domain::ContactEntity& contact);
}  // namespace EntityToCrmBoxExtension

namespace DbContactToSmallEntityExtension {
// `lastSync` is now, in local time.
domain::SmallContactEntity boxToEntity(const SmallContactBox& box);
}  // namespace DbContactToSmallEntityExtension

namespace PhoneContactToEntityExtension {
// A device contact (`localData`, id 0), added now.
domain::ContactEntity boxToEntity(const PhoneContactBox& box);
}  // namespace PhoneContactToEntityExtension

namespace EntityToDbGroupExtension {
// The group's sub-groups become its links and come with it as the links'
// targets (for the caller to put); its contacts are not stored through it:
// putting it leaves its stored contact links as they are.
GroupBox entityToBox(const domain::GroupEntity& group);
}  // namespace EntityToDbGroupExtension

namespace BoxEntityGroupExtension {
// Its contacts and its sub-groups (each with its contacts, without
// sub-groups) as the row was read with them.
domain::GroupEntity boxToEntity(const GroupBox& box);
}  // namespace BoxEntityGroupExtension

}  // namespace data
