#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "common/date_time.h"
#include "domain/modules/app_user/entities/app_user_entity.h"
#include "domain/modules/templates/entities/template_entity.h"
#include "domain/modules/user_settings/entities/user_settings_entities.h"
#include "store/schema.h"

// The other boxes of the relationship store: the user, tutorial state and
// settings, templates, tags, notifications, and three that no operation
// uses (reminders, attachments, addresses).
namespace data {

// The signed-in user: one row, its id the store's.
struct AppUserBox {
    qint64 dbId = 0;
    QString userId;  // the service's id as it came
    std::optional<QString> email;
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<QString> phone;
    std::optional<QString> jobTitle;
    std::optional<QString> organization;
    std::optional<QString> website;
    std::optional<QString> linkedin;
    std::optional<QString> birthday;
    std::optional<QString> photoUrl;
    std::optional<bool> isActive;
    std::optional<QString> dateJoined;

    // The id read as a decimal number (0 when it is none); the photo an
    // attachment with id 0 at its address; no address.
    domain::AppUserEntity toEntity() const;
    bool operator==(const AppUserBox&) const = default;
};

// One user's tutorial state, under an id of the store's.
struct OnboardingStateBox {
    qint64 id = 0;
    std::optional<QString> userId;
    bool homePagePassed = false;
    bool contactsPagePassed = false;
    bool createReminderPassed = false;
    bool createContactPassed = false;

    domain::OnboardingStateEntity getEntity() const;
    bool operator==(const OnboardingStateBox&) const = default;
};

// A message template under its own id.
struct TemplateBox {
    qint64 templateId = 0;
    std::optional<QString> title;
    std::optional<QString> subject;
    std::optional<QString> bodyDescription;
    std::optional<QString> templateType;

    // Field by field; a template without id gets 0, which the store refuses.
    static TemplateBox fromEntity(const domain::TemplateEntity& entity);
    domain::TemplateEntity toEntity() const;
    bool operator==(const TemplateBox&) const = default;
};

struct TagBox {
    qint64 tagId = 0;
    QString title;

    bool operator==(const TagBox&) const = default;
};

// Per-user settings; no operation writes them.
struct SettingsBox {
    qint64 id = 0;
    bool showOnboarding = false;
    std::optional<QString> syncDate;
    QString userId;

    bool operator==(const SettingsBox&) const = default;
};

// A notification under its server id.
struct NotificationBox {
    qint64 notificationId = 0;
    std::optional<QString> userId;
    std::optional<QString> title;
    std::optional<QString> body;
    bool isRead = false;
    common::DateTime dateTime;
    std::optional<QString> type;
    std::optional<QList<qint64>> contactIds;

    bool operator==(const NotificationBox&) const = default;
};

struct ReminderBox {
    qint64 userId = 0;  // the box's id
    std::optional<qint64> reminderId;
    std::optional<qint64> parentId;
    QString statusType;
    std::optional<qint64> contactId;
    std::optional<QString> firstName;
    std::optional<QString> lastName;

    bool operator==(const ReminderBox&) const = default;
};

struct AttachmentBox {
    qint64 attachmentId = 0;
    std::optional<QString> file;
    QString fileName;
    std::optional<QString> uploadUrl;

    bool operator==(const AttachmentBox&) const = default;
};

struct AddressBox {
    qint64 addressId = 0;
    std::optional<QString> addressType;
    std::optional<QString> street;
    std::optional<QString> country;
    std::optional<QString> state;
    std::optional<QString> city;
    std::optional<QString> zipCode;
    std::optional<qint64> contact;

    bool operator==(const AddressBox&) const = default;
};

const store::EntitySchema<AppUserBox>& appUserBoxSchema();
const store::EntitySchema<OnboardingStateBox>& onboardingStateBoxSchema();
const store::EntitySchema<TemplateBox>& templateBoxSchema();
const store::EntitySchema<TagBox>& tagBoxSchema();
const store::EntitySchema<SettingsBox>& settingsBoxSchema();
const store::EntitySchema<NotificationBox>& notificationBoxSchema();
const store::EntitySchema<ReminderBox>& reminderBoxSchema();
const store::EntitySchema<AttachmentBox>& attachmentBoxSchema();
const store::EntitySchema<AddressBox>& addressBoxSchema();

namespace NotificationBox_ {
inline const QString userId = QStringLiteral("userId");
}

}  // namespace data
