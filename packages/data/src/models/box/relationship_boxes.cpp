#include "data/models/box/relationship_boxes.h"

#include "common/parser.h"

namespace data {

using store::EntitySchema;
using store::IdAssignment;
using store::property;

domain::AppUserEntity AppUserBox::toEntity() const {
    domain::AppUserEntity user;
    bool decimal = false;
    const qint64 id = userId.toLongLong(&decimal);
    user.id = decimal ? id : 0;
    user.email = email;
    user.firstName = firstName;
    user.lastName = lastName;
    user.phone = phone;
    user.jobTitle = jobTitle;
    user.organization = organization;
    user.website = website;
    user.linkedin = linkedin;
    user.birthday = birthday;
    if (photoUrl) user.photo = domain::AttachmentEntity{0, *photoUrl, QString(), QString()};
    user.isActive = isActive;
    user.dateJoined = dateJoined;
    return user;
}

domain::OnboardingStateEntity OnboardingStateBox::getEntity() const {
    return {common::EmptyNullStringExtension::nullOrEmpty(userId), homePagePassed, contactsPagePassed,
            createReminderPassed, createContactPassed};
}

TemplateBox TemplateBox::fromEntity(const domain::TemplateEntity& entity) {
    return {entity.id.value_or(0), entity.titleKey, entity.subject, entity.body, entity.templateType};
}

domain::TemplateEntity TemplateBox::toEntity() const {
    return {templateId, title, templateType, subject, bodyDescription};
}

const EntitySchema<AppUserBox>& appUserBoxSchema() {
    static const EntitySchema<AppUserBox> schema(QStringLiteral("AppUserBox"), QStringLiteral("dbId"),
                                                 &AppUserBox::dbId, IdAssignment::Store,
                                                 {property(QStringLiteral("email"), &AppUserBox::email),
                                                  property(QStringLiteral("firstName"), &AppUserBox::firstName),
                                                  property(QStringLiteral("lastName"), &AppUserBox::lastName),
                                                  property(QStringLiteral("phone"), &AppUserBox::phone),
                                                  property(QStringLiteral("jobTitle"), &AppUserBox::jobTitle),
                                                  property(QStringLiteral("organization"), &AppUserBox::organization),
                                                  property(QStringLiteral("website"), &AppUserBox::website),
                                                  property(QStringLiteral("linkedin"), &AppUserBox::linkedin),
                                                  property(QStringLiteral("birthday"), &AppUserBox::birthday),
                                                  property(QStringLiteral("photoUrl"), &AppUserBox::photoUrl),
                                                  property(QStringLiteral("isActive"), &AppUserBox::isActive),
                                                  property(QStringLiteral("dateJoined"), &AppUserBox::dateJoined),
                                                  property(QStringLiteral("userId"), &AppUserBox::userId)});
    return schema;
}

const EntitySchema<OnboardingStateBox>& onboardingStateBoxSchema() {
    static const EntitySchema<OnboardingStateBox> schema(
        QStringLiteral("OnboardingStateBox"), QStringLiteral("id"), &OnboardingStateBox::id, IdAssignment::Store,
        {property(QStringLiteral("userId"), &OnboardingStateBox::userId),
         property(QStringLiteral("homePagePassed"), &OnboardingStateBox::homePagePassed),
         property(QStringLiteral("contactsPagePassed"), &OnboardingStateBox::contactsPagePassed),
         property(QStringLiteral("createReminderPassed"), &OnboardingStateBox::createReminderPassed),
         property(QStringLiteral("createContactPassed"), &OnboardingStateBox::createContactPassed)});
    return schema;
}

const EntitySchema<TemplateBox>& templateBoxSchema() {
    static const EntitySchema<TemplateBox> schema(
        QStringLiteral("TemplateBox"), QStringLiteral("templateId"), &TemplateBox::templateId, IdAssignment::Fixed,
        {property(QStringLiteral("title"), &TemplateBox::title),
         property(QStringLiteral("subject"), &TemplateBox::subject),
         property(QStringLiteral("bodyDescription"), &TemplateBox::bodyDescription),
         property(QStringLiteral("templateType"), &TemplateBox::templateType)});
    return schema;
}

const EntitySchema<TagBox>& tagBoxSchema() {
    static const EntitySchema<TagBox> schema(QStringLiteral("TagBox"), QStringLiteral("tagId"), &TagBox::tagId,
                                             IdAssignment::Fixed, {property(QStringLiteral("title"), &TagBox::title)});
    return schema;
}

const EntitySchema<SettingsBox>& settingsBoxSchema() {
    static const EntitySchema<SettingsBox> schema(
        QStringLiteral("SettingsBox"), QStringLiteral("id"), &SettingsBox::id, IdAssignment::Store,
        {property(QStringLiteral("showOnboarding"), &SettingsBox::showOnboarding),
         property(QStringLiteral("syncDate"), &SettingsBox::syncDate),
         property(QStringLiteral("userId"), &SettingsBox::userId)});
    return schema;
}

const EntitySchema<NotificationBox>& notificationBoxSchema() {
    static const EntitySchema<NotificationBox> schema(
        QStringLiteral("NotificationBox"), QStringLiteral("notificationId"), &NotificationBox::notificationId,
        IdAssignment::Fixed,
        {property(QStringLiteral("userId"), &NotificationBox::userId),
         property(QStringLiteral("title"), &NotificationBox::title),
         property(QStringLiteral("body"), &NotificationBox::body),
         property(QStringLiteral("isRead"), &NotificationBox::isRead),
         property(QStringLiteral("dateTime"), &NotificationBox::dateTime),
         property(QStringLiteral("type"), &NotificationBox::type),
         property(QStringLiteral("contactIds"), &NotificationBox::contactIds)});
    return schema;
}

const EntitySchema<ReminderBox>& reminderBoxSchema() {
    static const EntitySchema<ReminderBox> schema(QStringLiteral("ReminderBox"), QStringLiteral("userId"),
                                                  &ReminderBox::userId, IdAssignment::Fixed,
                                                  {property(QStringLiteral("reminderId"), &ReminderBox::reminderId),
                                                   property(QStringLiteral("parentId"), &ReminderBox::parentId),
                                                   property(QStringLiteral("statusType"), &ReminderBox::statusType),
                                                   property(QStringLiteral("contactId"), &ReminderBox::contactId),
                                                   property(QStringLiteral("firstName"), &ReminderBox::firstName),
                                                   property(QStringLiteral("lastName"), &ReminderBox::lastName)});
    return schema;
}

const EntitySchema<AttachmentBox>& attachmentBoxSchema() {
    static const EntitySchema<AttachmentBox> schema(QStringLiteral("AttachmentBox"), QStringLiteral("attachmentId"),
                                                    &AttachmentBox::attachmentId, IdAssignment::Fixed,
                                                    {property(QStringLiteral("file"), &AttachmentBox::file),
                                                     property(QStringLiteral("fileName"), &AttachmentBox::fileName),
                                                     property(QStringLiteral("uploadUrl"), &AttachmentBox::uploadUrl)});
    return schema;
}

const EntitySchema<AddressBox>& addressBoxSchema() {
    static const EntitySchema<AddressBox> schema(
        QStringLiteral("AddressBox"), QStringLiteral("addressId"), &AddressBox::addressId, IdAssignment::Fixed,
        {property(QStringLiteral("addressType"), &AddressBox::addressType),
         property(QStringLiteral("street"), &AddressBox::street),
         property(QStringLiteral("country"), &AddressBox::country),
         property(QStringLiteral("state"), &AddressBox::state), property(QStringLiteral("city"), &AddressBox::city),
         property(QStringLiteral("zipCode"), &AddressBox::zipCode),
         property(QStringLiteral("contact"), &AddressBox::contact)});
    return schema;
}

}  // namespace data
