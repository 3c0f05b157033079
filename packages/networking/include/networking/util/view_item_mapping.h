#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "common/date_time.h"
#include "domain/modules/contacts/entities/contact_entity.h"
#include "domain/modules/notifications/entities/notification_entity.h"
#include "networking/view_items/view_items.h"
#include "networking/view_models/view_models.h"

namespace networking {

// View models and entities to view items. Pure functions of their input;
// `now` stands in for the current time.

// Display forms in "en_US": "Mar 5" ("MMMd"), "Mar 5, 2025" ("yMMMd"), "14:07" ("Hm").
QString formatMonthDay(const common::DateTime& moment);
QString formatYearMonthDay(const common::DateTime& moment);
QString formatHourMinute(const common::DateTime& moment);
// The moment's date and time of day (to the minute), in UTC or in the system's zone.
struct DateFields {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
};
DateFields fieldsOf(const common::DateTime& moment);

struct PhotoViewItemExtension {
    static shared::PictureViewItem modelToEntity(const PictureViewModel& model);
};

struct PhotoEntityExtension {
    static shared::PictureViewItem entityToViewItem(const domain::AttachmentEntity& entity);
};

struct AddressViewItemExtension {
    static AddressViewItem modelToItem(const shared::AddressViewModel& model);
};

struct AddressEntityExtension {
    static AddressViewItem entityToViewItem(const domain::AddressEntity& entity);
};

struct ReminderItemExtension {
    // A status text that names no ReminderStatusType reads as missed.
    static ReminderViewItem modelToItem(const ReminderViewModel& model);
};

struct InteractionItemExtension {
    static InteractionViewItem modelToViewItem(const InteractionViewModel& model);
};

struct MapOpportunityViewItem {
    static OpportunityViewItem toItem(const OpportunityViewModel& model);
};

struct MapLeadModelToItem {
    static LeadViewItem toItem(const LeadViewModel& model);
};

// The lead of a contact entity straight to its item: only the opportunities
// that have an id.
struct MapOpportunityItem {
    static OpportunityViewItem toItem(const domain::OpportunityEntity& entity);
};

struct MapLeadEntity {
    static LeadViewItem toItem(const domain::LeadEntity& entity);
};

struct GroupModelToItemExtension {
    static GroupViewItem viewModelToItem(const GroupViewModel& model);
};

struct ContactViewItemExtension {
    // With the relationship summary of the contact's reminders and
    // interactions.
    static ContactViewItem modelToViewItem(const ContactViewModel& model,
                                           const common::DateTime& now = common::DateTime::now());
    // The same from a model the mapping may take its texts and lists from.
    static ContactViewItem modelToViewItem(ContactViewModel&& model,
                                           const common::DateTime& now = common::DateTime::now());
};

struct ContactEntityExtension {
    // A CRM row's phone gets a leading "+" when it has none.
    static ContactViewItem entityToViewItem(const domain::ContactEntity& entity,
                                            std::optional<ContactActionType> actionType = std::nullopt,
                                            const common::DateTime& now = common::DateTime::now());
};

struct SmallContactEntityExtension {
    static ContactViewItem entityToItem(const domain::SmallContactEntity& entity,
                                        const common::DateTime& now = common::DateTime::now());
};

// A contact of the device's address book: a structured name and its phones,
// each as entered with an optional normalised form.
struct DevicePhone {
    QString number;
    std::optional<QString> normalizedNumber;
    QString label;  // "work", "mobile", "home"; empty when unknown
};
struct DeviceAddressBookContact {
    std::optional<QString> firstName;
    std::optional<QString> middleName;
    std::optional<QString> lastName;
    QList<DevicePhone> phones;
};

struct ContactDeviceViewItemExtension {
    static ContactViewItem localToViewItem(const DeviceAddressBookContact& contact,
                                           const common::DateTime& now = common::DateTime::now());
};

struct CurrentUserModelContactExtension {
    // The signed-in user as a contact: id 0, always with an address.
    static ContactViewItem entityToItem(const AppUserViewModel& user,
                                        const common::DateTime& now = common::DateTime::now());
};

struct CurrentUserModelExtension {
    static CurrentUserItem toItem(const AppUserViewModel& user);
};

struct NotificationExtension {
    // A kind the service words otherwise reads as addContact.
    static NotificationViewItem toItem(const domain::NotificationEntity& entity);
};

}  // namespace networking
