#include "networking/view_models/view_models.h"

#include "common/record_form.h"

namespace networking {

template <class Out>
void fieldsOf(const PictureViewModel& r, Out& out) {
    out.field("id", r.id);
    out.field("imageUrl", r.imageUrl);
}
RECORD_TEXT_AND_HASH(PictureViewModel)

template <class Out>
void fieldsOf(const TagViewModel& r, Out& out) {
    out.field("id", r.id);
    out.field("title", r.title);
}
RECORD_TEXT_AND_HASH(TagViewModel)

template <class Out>
void fieldsOf(const OpportunityViewModel& r, Out& out) {
    out.field("id", r.id);
    out.field("name", r.name);
    out.field("product", r.product);
    out.field("owner", r.owner);
    out.field("price", r.price);
}
RECORD_TEXT_AND_HASH(OpportunityViewModel)

template <class Out>
void fieldsOf(const LeadViewModel& r, Out& out) {
    out.field("id", r.id);
    out.field("ownerName", r.ownerName);
    out.field("leadName", r.leadName);
    out.field("phoneNumber", r.phoneNumber);
    out.field("opportunities", r.opportunities);
}
RECORD_TEXT_AND_HASH(LeadViewModel)

template <class Out>
void fieldsOf(const ReminderViewModel& r, Out& out) {
    out.field("id", r.id);
    out.field("dateStart", r.dateStart);
    out.field("repetitionFreq", r.repetitionFreq);
    out.field("repetitionInterval", r.repetitionInterval);
    out.field("specificDays", r.specificDays);
    out.field("message", r.message);
    out.field("contact", r.contact);
    out.field("contactName", r.contactName);
    out.field("parentReminder", r.parentReminder);
    out.field("contactCrmId", r.contactCrmId);
    out.field("statusType", r.statusType);
    out.field("name", r.name);
}
RECORD_TEXT_AND_HASH(ReminderViewModel)

template <class Out>
void fieldsOf(const GroupViewModel& r, Out& out) {
    out.field("id", r.id);
    out.field("contactsCount", r.contactsCount);
    out.field("title", r.title);
    out.field("subgroups", r.subgroups);
    out.field("contacts", r.contacts);
    out.field("description", r.description);
    out.field("isPublic", r.isPublic);
    out.field("parent", r.parent);
}
RECORD_TEXT_AND_HASH(GroupViewModel)

template <class Out>
void fieldsOf(const InteractionViewModel& r, Out& out) {
    out.field("id", r.id);
    out.field("contactId", r.contactId);
    out.field("interactionType", r.interactionType);
    out.field("datetime", r.datetime);
    out.field("message", r.message);
}
RECORD_TEXT_AND_HASH(InteractionViewModel)

template <class Out>
void fieldsOf(const ContactViewModel& r, Out& out) {
    out.field("id", r.id);
    out.field("userId", r.userId);
    out.field("crmId", r.crmId);
    out.field("leadIds", r.leadIds);
    out.field("leads", r.leads);
    out.field("opportunityIds", r.opportunityIds);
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
    out.field("reminderId", r.reminderId);
    out.field("reminderStatus", r.reminderStatus);
    out.field("firstName", r.firstName);
    out.field("lastName", r.lastName);
    out.field("fullName", r.fullName);
    out.field("address", r.address);
    out.field("reminders", r.reminders);
    out.field("interactions", r.interactions);
    out.field("tags", r.tags);
    out.field("dateAdded", r.dateAdded);
    out.field("lastSync", r.lastSync);
    out.field("groups", r.groups);
    out.field("localData", r.localData);
}
RECORD_TEXT_AND_HASH(ContactViewModel)

template <class Out>
void fieldsOf(const AppUserViewModel& r, Out& out) {
    out.field("coreUser", r.coreUser);
    out.field("jobTitle", r.jobTitle);
    out.field("organization", r.organization);
    out.field("website", r.website);
    out.field("linkedin", r.linkedin);
    out.field("birthday", r.birthday);
    out.field("isActive", r.isActive);
    out.field("address", r.address);
    // The picture's bytes print and hash as their Base64 text.
    out.field("shareLink", r.shareLink ? std::optional<QString>(QString::fromLatin1(r.shareLink->toBase64()))
                                       : std::optional<QString>());
}
RECORD_TEXT_AND_HASH(AppUserViewModel)

template <class Out>
void fieldsOf(const OnboardingStateViewModel& r, Out& out) {
    out.field("userId", r.userId);
    out.field("homePagePassed", r.homePagePassed);
    out.field("contactsPagePassed", r.contactsPagePassed);
    out.field("createReminderPassed", r.createReminderPassed);
    out.field("createContactPassed", r.createContactPassed);
}
RECORD_TEXT_AND_HASH(OnboardingStateViewModel)

}  // namespace networking
