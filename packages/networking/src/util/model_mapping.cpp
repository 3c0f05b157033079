/*
 * Copies domain entities field by field into view models, with one mapping back for the onboarding
 * state. ContactModelExtension::entityToModel is the hub: it calls the photo, address, lead,
 * interaction, reminder and group mappings for the parts nested in a contact. The mappings keep no
 * state, and where a date may be absent the caller passes the present moment in. Some absent
 * values stay absent and others turn into a default, a difference that the view-item mappings
 * reading these models depend on.
 */
#include "networking/util/model_mapping.h"

namespace networking {

PictureViewModel PhotoModelExtension::entityToViewModel(const domain::AttachmentEntity& entity) {
    PictureViewModel model;
    model.id = entity.id;
    model.imageUrl = entity.file;  // an absent address is already the empty text
    return model;
}

shared::AddressViewModel AddressModelExtension::entityToModel(const domain::AddressEntity& entity) {
    shared::AddressViewModel model;
    // The cast narrows the id to int. An absent id leaves the model's id unset, so
    // AddressViewItemExtension can still tell it from a real one.
    if (entity.id) model.id = int(*entity.id);
    model.street = entity.street;
    model.city = entity.city;
    model.state = entity.state;
    model.postalCode = entity.zipCode;
    model.country = entity.country;
    return model;
}

ReminderViewModel ReminderModelExtension::entityToModel(const domain::ReminderEntity& entity,
                                                        const std::optional<QString>& contactName) {
    ReminderViewModel model;
    model.id = entity.id;
    model.dateStart = entity.dateStart;
    // The wire text is decoded into a rule. If the text is absent or decodes to nothing the
    // frequency stays empty, and parentReminderIndex then passes over this reminder.
    if (entity.repetitionFreq) model.repetitionFreq = fromWire<RecurrenceType>(*entity.repetitionFreq);
    model.repetitionInterval = entity.repetitionInterval;
    model.specificDays = entity.specificDays.value_or(QList<QString>());
    model.message = entity.message;
    model.contact = entity.contact;
    model.contactName = contactName.value_or(QString());
    model.parentReminder = entity.parentReminder;
    model.contactCrmId = entity.contactCrmId;
    // The status stays in its wire form here; reminderItem decodes it later, with missed as its
    // fallback.
    model.statusType = entity.statusType;
    model.name = entity.name;
    return model;
}

InteractionViewModel InteractionModelExtension::entityToModel(const domain::InteractionEntity& entity,
                                                              const common::DateTime& now) {
    InteractionViewModel model;
    model.id = entity.id;
    model.contactId = entity.contactId;
    model.message = entity.message;
    // An interaction without a date is shown as happening now, in local time.
    model.datetime = entity.datetime.value_or(now.toLocal());
    // A type that decodes to nothing counts as a call, so the model holds a valid type in either
    // case.
    model.interactionType = fromWire<InteractionType>(entity.interactionType).value_or(InteractionType::called);
    return model;
}

OpportunityViewModel MapOpportunityEntity::toModel(const domain::OpportunityEntity& entity) {
    OpportunityViewModel model;
    // The id may stay absent here; it becomes 0 only when opportunityItem builds the view item.
    model.id = entity.id;
    model.name = entity.name;
    model.product = entity.product;
    model.owner = entity.owner;
    model.price = entity.price;
    return model;
}

LeadViewModel MapLeadEntityModel::toModel(const domain::LeadEntity& entity) {
    LeadViewModel model;
    model.id = entity.id;
    model.ownerName = entity.ownerName;
    model.leadName = entity.leadName;
    model.phoneNumber = entity.phoneNumber;
    model.opportunities.reserve(entity.opportunities.size());
    // Opportunities without an id are kept on this path, whereas MapLeadEntity::toItem, which goes
    // straight from the entity, drops them.
    for (const auto& opportunity : entity.opportunities)
        model.opportunities.append(MapOpportunityEntity::toModel(opportunity));
    return model;
}

GroupViewModel GroupEntityToModelExtension::entityToViewModel(const domain::GroupEntity& entity) {
    GroupViewModel model;
    model.id = entity.id;
    model.contactsCount = entity.contactsCount;
    model.title = entity.title;
    model.description = entity.description;
    model.isPublic = entity.isPublic;
    model.parent = entity.parent;
    model.contacts = entity.contactIds;
    // The mapping calls itself, so the whole tree of sub-groups is carried over at any depth.
    for (const auto& subgroup : entity.subgroups) model.subgroups.append(entityToViewModel(subgroup));
    return model;
}

ContactViewModel ContactModelExtension::entityToModel(const domain::ContactEntity& entity,
                                                      const common::DateTime& now) {
    ContactViewModel model;
    model.id = entity.id;
    model.userId = entity.userId;
    model.crmId = entity.crmId;
    model.firstName = entity.firstName;
    model.lastName = entity.lastName;
    model.email = entity.email;
    model.phone = entity.phone;
    model.formattedPhoneNumber = entity.formattedPhoneNumber;
    model.organization = entity.organization;
    model.jobTitle = entity.jobTitle;
    model.birthday = entity.birthday;
    model.linkedin = entity.linkedin;
    model.webLink = entity.webLink;
    model.familyNotes = entity.familyNotes;
    model.generalNotes = entity.generalNotes;
    model.lastSync = entity.lastSync;
    model.localData = entity.localData;
    // An absent full name becomes a present but empty text; ContactEntityExtension instead hands
    // the absence on to the view item.
    model.fullName = entity.fullName.value_or(QString());
    model.leadIds = entity.leadIds;
    model.opportunityIds = entity.opportunities;
    if (entity.image) model.image = PhotoModelExtension::entityToViewModel(*entity.image);
    if (entity.address) model.address = AddressModelExtension::entityToModel(*entity.address);
    model.dateAdded = entity.dateAdded.value_or(now.toLocal());
    model.leads.reserve(entity.leads.size());
    for (const auto& lead : entity.leads) model.leads.append(MapLeadEntityModel::toModel(lead));
    if (entity.interactions) {
        model.interactions.reserve(entity.interactions->size());
        // The same `now` goes to each interaction, so all undated ones of a contact share one
        // moment.
        for (const auto& interaction : *entity.interactions)
            model.interactions.append(InteractionModelExtension::entityToModel(interaction, now));
    }
    if (entity.reminders) {
        // The reminders carry the name of their contact, joined once for the whole list. The space
        // is added even if a part is empty: "Ann" with no last name gives "Ann ".
        const QString contactName = entity.firstName + u' ' + entity.lastName;
        model.reminders.reserve(entity.reminders->size());
        for (const auto& reminder : *entity.reminders)
            model.reminders.append(ReminderModelExtension::entityToModel(reminder, contactName));
    }
    if (entity.tags) {
        model.tags.reserve(entity.tags->size());
        // The values are positional: the leading empty braces leave the first part of TagViewModel
        // at its default, then come id and title. Reordering the members or bases of that type
        // would change what lands where.
        for (const auto& tag : *entity.tags) model.tags.append(TagViewModel{{}, tag.id, tag.title});
    }
    if (entity.groups) {
        // Unlike interactions, reminders and tags, groups stay optional in the model: absent
        // groups leave it unset, while an empty list yields a present, empty list. The list is
        // therefore built apart and moved in whole.
        QList<GroupViewModel> groups;
        groups.reserve(entity.groups->size());
        for (const auto& group : *entity.groups) groups.append(GroupEntityToModelExtension::entityToViewModel(group));
        model.groups = std::move(groups);
    }
    return model;
}

OnboardingStateViewModel OnboardingStateEntityExtension::entityToModel(const domain::OnboardingStateEntity& entity) {
    OnboardingStateViewModel model;
    // An empty user id means none, so it leaves the model's id unset; modelToEntity turns an unset
    // id back into the empty text, and a round trip keeps the value.
    if (!entity.userId.isEmpty()) model.userId = entity.userId;
    model.homePagePassed = entity.homePagePassed;
    model.contactsPagePassed = entity.contactsPagePassed;
    model.createReminderPassed = entity.createReminderPassed;
    model.createContactPassed = entity.createContactPassed;
    return model;
}

domain::OnboardingStateEntity OnboardingStateModelExtension::modelToEntity(const OnboardingStateViewModel& model) {
    domain::OnboardingStateEntity entity;
    entity.userId = model.userId.value_or(QString());
    entity.homePagePassed = model.homePagePassed;
    entity.contactsPagePassed = model.contactsPagePassed;
    entity.createReminderPassed = model.createReminderPassed;
    entity.createContactPassed = model.createContactPassed;
    return entity;
}

}  // namespace networking
