#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "common/date_time.h"
#include "common/shared_list.h"
#include "domain/modules/contacts/entities/address_entity.h"
#include "domain/modules/contacts/entities/lead_entity.h"
#include "domain/modules/interactions/entities/interaction_entity.h"
#include "domain/modules/media/entities/attachment_entity.h"
#include "domain/modules/reminders/entities/reminder_entity.h"
#include "domain/modules/tags/entities/tag_entity.h"

namespace domain {

struct ContactEntity;

// A group of contacts. Groups form a two-level tree: a top-level group has
// `parent` 0, a sub-group its group's id, and a sub-group's own `subgroups`
// are always empty.
struct GroupEntity {
    std::optional<qint64> id;
    std::optional<QString> userId;  // the owner
    std::optional<qint64> contactsCount;
    common::SharedList<GroupEntity> subgroups;
    QList<qint64> contactIds;
    common::SharedList<ContactEntity> contacts;
    QString title;
    std::optional<QString> description;
    bool isPublic = false;
    qint64 parent = 0;

    bool operator==(const GroupEntity&) const = default;
    QString toString() const;
};

size_t qHash(const GroupEntity& record, size_t seed = 0);

// One contact: of the relationship service, imported from the CRM, or a
// phone contact of the device (`localData`, id 0). Optional lists are absent
// when the contact's source gave none.
struct ContactEntity {
    std::optional<qint64> id;
    std::optional<QString> userId;
    std::optional<AttachmentEntity> image;
    std::optional<QString> familyNotes;
    std::optional<QString> generalNotes;
    std::optional<QString> birthday;
    std::optional<QString> linkedin;
    std::optional<QString> webLink;
    std::optional<QString> organization;
    std::optional<QString> jobTitle;
    std::optional<QString> email;
    QString phone;  // empty when there is none
    // The phone as contacts are matched and shown: a phone contact's E.164
    // form (empty when none could be formed), else the phone as received.
    std::optional<QString> formattedPhoneNumber;
    QString firstName;
    QString lastName;
    std::optional<QString> fullName;
    std::optional<AddressEntity> address;
    std::optional<QList<ReminderEntity>> reminders;
    std::optional<QList<InteractionEntity>> interactions;
    std::optional<QList<TagEntity>> tags;
    std::optional<QList<GroupEntity>> groups;
    std::optional<common::DateTime> dateAdded;
    std::optional<qint64> crmId;
    QList<qint64> leadIds;
    QList<LeadEntity> leads;
    std::optional<common::DateTime> lastSync;
    QList<qint64> opportunities;
    bool localData = false;

    bool operator==(const ContactEntity&) const = default;
    QString toString() const;
};

size_t qHash(const ContactEntity& record, size_t seed = 0);

// A contact summary: a recent contact, or a person of a CRM lead or
// opportunity.
struct SmallContactEntity {
    std::optional<qint64> id;
    std::optional<QString> userId;
    QString phone;
    QString firstName;
    QString lastName;
    std::optional<common::DateTime> dateAdded;
    QString fullName;
    std::optional<common::DateTime> lastSync;  // when the summary was built

    bool operator==(const SmallContactEntity&) const = default;
    QString toString() const;
};

size_t qHash(const SmallContactEntity& record, size_t seed = 0);

// One page of contacts.
struct ResponseContactsEntity {
    std::optional<qint64> id;
    QList<ContactEntity> contacts;
    qint64 count = 0;  // 0 when the service sent none
    std::optional<qint64> nextPage;

    bool operator==(const ResponseContactsEntity&) const = default;
    QString toString() const;
};

size_t qHash(const ResponseContactsEntity& record, size_t seed = 0);

}  // namespace domain
