/*
 * Holds the value records that the networking controllers build from domain entities and publish
 * to the screens. The records nest by value: a contact carries its leads, reminders, interactions,
 * tags and groups, a lead carries its opportunities, and a group carries its sub-groups. There are
 * no links back to an owner, so a copy stands on its own and comparing two contacts compares
 * everything below them. AppCurrentUserController publishes the user record, and
 * ContactsController keeps the user's own contacts as contact records beside their rows.
 */
#pragma once

#include <optional>

#include <QByteArray>
#include <QList>
#include <QString>

#include "common/date_time.h"
#include "networking/util/enums.h"
#include "shared/framework/view_models.h"

namespace networking {

// The immutable records the relationship screens keep of the domain's
// entities. "copyWith" is copy and assign; equality is field by field (lists
// in order); the text form is the class name and every field in declaration
// order ("ReminderViewModel(id: 4, dateStart: ..., ...)").
struct BaseViewModel {
    // The defaulted comparison of a derived record compares its base first, so the base must be
    // comparable too; without this line theirs would be deleted. With no fields here it adds
    // nothing to the result.
    bool operator==(const BaseViewModel&) const = default;
};

// The public base is the first element of the aggregate. Braces that fill a record by position
// therefore start with an empty pair for the base and then follow declaration order, so moving a
// field changes what such braces mean.
struct PictureViewModel : BaseViewModel {
    std::optional<qint64> id;  // the attachment's
    std::optional<QString> imageUrl;

    // A new field joins this comparison by itself, while the text form has to be extended by hand.
    bool operator==(const PictureViewModel&) const = default;
    QString toString() const;
};
// The form with a seed is the one QHash and QSet look for. Records that compare equal must give
// the same value for the same seed, or a lookup misses an entry that is present.
size_t qHash(const PictureViewModel& record, size_t seed = 0);

struct TagViewModel : BaseViewModel {
    std::optional<qint64> id;
    QString title;

    bool operator==(const TagViewModel&) const = default;
    QString toString() const;
};
size_t qHash(const TagViewModel& record, size_t seed = 0);

struct OpportunityViewModel : BaseViewModel {
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> product;
    std::optional<QString> owner;
    std::optional<QString> price;  // as the service words it

    bool operator==(const OpportunityViewModel&) const = default;
    QString toString() const;
};
size_t qHash(const OpportunityViewModel& record, size_t seed = 0);

struct LeadViewModel : BaseViewModel {
    std::optional<qint64> id;
    std::optional<QString> ownerName;
    std::optional<QString> leadName;
    std::optional<QString> phoneNumber;
    QList<OpportunityViewModel> opportunities;

    bool operator==(const LeadViewModel&) const = default;
    QString toString() const;
};
size_t qHash(const LeadViewModel& record, size_t seed = 0);

struct ReminderViewModel : BaseViewModel {
    std::optional<qint64> id;
    common::DateTime dateStart;
    std::optional<RecurrenceType> repetitionFreq;  // none: once
    std::optional<qint64> repetitionInterval;
    QList<QString> specificDays;  // "MO" ... "SU"
    std::optional<QString> message;
    // Initialized because a plain integer member would otherwise hold an indeterminate value in a
    // default-made record.
    qint64 contact = 0;
    QString contactName;
    std::optional<qint64> parentReminder;
    std::optional<qint64> contactCrmId;
    std::optional<QString> statusType;  // the wire value of a ReminderStatusType
    std::optional<QString> name;

    bool operator==(const ReminderViewModel&) const = default;
    QString toString() const;
};
size_t qHash(const ReminderViewModel& record, size_t seed = 0);

struct GroupViewModel : BaseViewModel {
    std::optional<qint64> id;
    std::optional<qint64> contactsCount;
    QString title;
    // The type may nest itself because QList keeps its elements on the heap and accepts a type
    // that is still being defined. Equality therefore descends through the whole tree.
    QList<GroupViewModel> subgroups;
    QList<qint64> contacts;
    std::optional<QString> description;
    std::optional<bool> isPublic;
    // The add-group and contacts controllers treat a parent of 0 as the mark of a top-level group.
    qint64 parent = 0;

    bool operator==(const GroupViewModel&) const = default;
    QString toString() const;
};
size_t qHash(const GroupViewModel& record, size_t seed = 0);

struct InteractionViewModel : BaseViewModel {
    std::optional<qint64> id;
    qint64 contactId = 0;
    InteractionType interactionType = InteractionType::called;
    common::DateTime datetime;
    std::optional<QString> message;

    bool operator==(const InteractionViewModel&) const = default;
    QString toString() const;
};
size_t qHash(const InteractionViewModel& record, size_t seed = 0);

struct ContactViewModel : BaseViewModel {
    std::optional<qint64> id;
    std::optional<QString> userId;
    std::optional<qint64> crmId;
    QList<qint64> leadIds;
    QList<LeadViewModel> leads;
    QList<qint64> opportunityIds;
    std::optional<PictureViewModel> image;
    std::optional<QString> familyNotes;
    std::optional<QString> generalNotes;
    std::optional<QString> birthday;
    std::optional<QString> linkedin;
    std::optional<QString> webLink;
    std::optional<QString> organization;
    std::optional<QString> jobTitle;
    std::optional<QString> email;
    std::optional<QString> phone;
    std::optional<QString> formattedPhoneNumber;
    // Filled by the reminders' lists, never from the entity.
    std::optional<qint64> reminderId;
    std::optional<ReminderStatusType> reminderStatus;
    QString firstName;
    QString lastName;
    QString fullName;
    std::optional<shared::AddressViewModel> address;
    QList<ReminderViewModel> reminders;
    // As the service sends them; the last one is the latest.
    QList<InteractionViewModel> interactions;
    QList<TagViewModel> tags;
    common::DateTime dateAdded;
    std::optional<common::DateTime> lastSync;
    std::optional<QList<GroupViewModel>> groups;  // none when unknown
    bool localData = false;

    bool operator==(const ContactViewModel&) const = default;
    QString toString() const;
};
size_t qHash(const ContactViewModel& record, size_t seed = 0);

// The signed-in user's relationship profile.
struct AppUserViewModel : BaseViewModel {
    // While this is empty, currentCoreUserId gives no id: ContactsController then follows no
    // stored groups and takes the contacts without a user as the user's own.
    std::optional<shared::CurrentUserModel> coreUser;
    std::optional<QString> jobTitle;
    std::optional<QString> organization;
    std::optional<QString> website;
    std::optional<QString> linkedin;
    std::optional<QString> birthday;
    std::optional<bool> isActive;
    std::optional<shared::AddressViewModel> address;
    // Fetched apart from the other fields, so a freshly mapped record has none until
    // AppCurrentUserController adds it or carries it over from the previous record.
    std::optional<QByteArray> shareLink;  // the share code's picture

    bool operator==(const AppUserViewModel&) const = default;
    QString toString() const;
};
size_t qHash(const AppUserViewModel& record, size_t seed = 0);

// Which guided tours the user has passed.
struct OnboardingStateViewModel : BaseViewModel {
    std::optional<QString> userId;
    bool homePagePassed = false;
    bool contactsPagePassed = false;
    bool createReminderPassed = false;
    bool createContactPassed = false;

    bool operator==(const OnboardingStateViewModel&) const = default;
    QString toString() const;
};
size_t qHash(const OnboardingStateViewModel& record, size_t seed = 0);

}  // namespace networking
