#pragma once

#include <any>
#include <memory>
#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

#include "common/date_time.h"
#include "networking/util/enums.h"
#include "shared/framework/rx.h"
#include "shared/framework/view_models.h"

namespace networking {

// The mutable records the relationship screens draw and edit. Screens change
// selection, expansion and error fields in place; mappings always build
// fresh items.

struct AddressViewItem : shared::BaseViewItem {
    std::optional<qint64> id;
    std::optional<AddressType> addressType;
    QString street;
    QString city;
    QString state;
    QString zipCode;
    QString country;

    // The relationship page's lines: the type, then each part that is not
    // empty with its label, joined by line breaks.
    QString fullAddressRelationships() const;
    // The profile card's lines: the street; city, state and country joined
    // by ", "; the zip code; empty lines left out.
    QString fullAddressProfileCard() const;
};

struct ReminderViewItem : shared::BaseViewItem {
    qint64 id = 0;
    qint64 contact = 0;
    common::DateTime dateStart;  // local time
    std::optional<RecurrenceType> repetitionFreq;
    std::optional<qint64> repetitionInterval;
    QList<QString> specificDays;
    std::optional<QString> message;
    ReminderStatusType statusType = ReminderStatusType::missed;
    std::optional<qint64> parentReminder;
    std::optional<qint64> contactCrmId;
    // Set later by the relationship page: the recurring reminder itself.
    std::shared_ptr<ReminderViewItem> parentReminderItem;
};

struct InteractionViewItem : shared::BaseViewItem {
    QString dateText;           // "Mar 5, 2025 - 14:07"
    common::DateTime datetime;  // local time
    InteractionType interactionType = InteractionType::called;
    std::optional<QString> message;
    std::optional<qint64> id;
};

// A contact's relationship summary: its current reminder, how often, the
// next and the last contact.
struct RelationshipViewItem : shared::BaseViewItem {
    qint64 reminderId = 0;
    std::optional<QString> generalNotes;
    std::optional<QString> frequencyText;
    std::optional<common::DateTime> nextReminder;
    std::optional<QString> lastInteractionText;  // "Mar 5"
    common::DateTime lastContact;
    QList<InteractionViewItem> interactions;
};

struct ChipViewItem : shared::BaseViewItem {
    QString title;  // a translation key or a tag's name
    qint64 id = 0;
    bool isSelected = false;
    std::optional<shared::PictureViewItem> icon;
    std::any value;                        // the choice the chip stands for
    std::optional<common::DateTime> date;  // a "custom" chip's
};

struct ChipListViewItem : shared::BaseViewItem {
    QString chipType;  // "NextReminderType" for the next-reminder list, else empty
    QString title;
    std::optional<QString> errorKey;
    QList<ChipViewItem> chips;
    bool isOptional = false;

    // The first selected chip.
    std::optional<ChipViewItem> selectedChip() const;
};

struct SubGroupViewItem : shared::BaseViewItem {
    QString title;
    qint64 id = 0;
};

struct GroupChipViewItem : shared::BaseViewItem {
    QString title;
    qint64 id = 0;
    qint64 parent = 0;
    QList<SubGroupViewItem> subgroups;
};

struct GroupViewItem : shared::BaseViewItem {
    QString title;
    qint64 countSubgroups = 0;  // the group's contacts count
    qint64 parent = 0;
    qint64 id = 0;
    bool isExpanded = false;
    bool isSelected = false;
    std::optional<bool> isPublic;
    QList<GroupViewItem> subgroups;
    // The row's open state; every mapped item gets its own, collapsed.
    std::shared_ptr<shared::Rx<bool>> expandableController;
};

struct TagViewItem : shared::BaseViewItem {
    qint64 id = 0;
    QString title;
};

struct OpportunityViewItem : shared::BaseViewItem {
    qint64 id = 0;
    std::optional<QString> name;
    std::optional<QString> price;
    std::optional<QString> product;
    std::optional<QString> owner;
};

struct LeadViewItem : shared::BaseViewItem {
    std::optional<qint64> id;
    std::optional<QString> ownerName;
    std::optional<QString> leadName;
    std::optional<QString> phoneNumber;
    QList<OpportunityViewItem> opportunities;
};

struct CompanyViewItem : shared::BaseViewItem {
    QString companyName;
    QString jobTitle;
    QString logoUrl;
};

struct CurrentUserItem : shared::BaseViewItem {
    QString firstName;
    QString lastName;
    QString photoUrl;
    CompanyViewItem company;
};

struct ContactViewItem : shared::BaseViewItem {
    // 1 for a device contact, 0 for the user's own card.
    std::optional<qint64> id;
    QString contactId;  // the owning user
    std::optional<qint64> crmId;
    bool localData = true;
    QString firstName;
    QString lastName;
    std::optional<QString> middleName;
    QString phone;
    std::optional<shared::PictureViewItem> photo;
    std::optional<QString> formattedPhoneNumber;
    std::optional<QString> companyName;
    std::optional<QString> jobTitle;
    std::optional<shared::PictureViewItem> companyPhoto;
    std::optional<QString> email;
    std::optional<QString> website;
    std::optional<QString> contactFullName;
    QList<GroupChipViewItem> groups;
    QList<ChipViewItem> tags;
    std::optional<AddressViewItem> address;
    std::optional<ContactActionType> actionType;
    common::DateTime dateAdded;
    std::optional<QString> birthday;
    QList<ReminderViewItem> reminders;
    std::optional<RelationshipViewItem> relationship;
    std::optional<QString> linkedIn;
    std::optional<qint64> reminderId;
    QList<LeadViewItem> leadViewItems;
    QList<qint64> leadIds;
    QList<qint64> opportunityIds;
    ReminderStatusType reminderStatus = ReminderStatusType::active;
    std::optional<common::DateTime> lastSync;

    // The stored full name when it is not empty, else first and last name.
    QString getFullName() const;
};

// The card at the top of a contact's pages: names, photo, company with its logo.
CurrentUserItem contactCardOf(const ContactViewItem& contact);

// An entry of the contact picker's A-Z list.
struct ContactSuspensionBean : shared::BaseViewItem {
    ContactViewItem contact;
    QString tag;  // the index letter
    bool isGroupStart = false;
    // `tag`, or "A" when it is empty.
    QString suspensionTag() const { return tag.isEmpty() ? QStringLiteral("A") : tag; }
};

// The header entry first in the contact picker's list.
struct HeaderSuspensionBean : shared::BaseViewItem {
    QString suspensionTag() const { return QStringLiteral("*"); }
};

// One notification of the mini-app.
struct NotificationViewItem : shared::BaseViewItem {
    qint64 id = 0;
    QString title;
    QString body;
    common::DateTime dateTime;
    NotificationType type = NotificationType::addContact;
    std::optional<QList<qint64>> contactIds;
};

}  // namespace networking
