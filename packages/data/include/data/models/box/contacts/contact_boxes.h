#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "common/date_time.h"
#include "store/links.h"
#include "store/schema.h"

// The stored contacts and groups of the relationship store: a box's columns
// are its fields. Ids that come from the service are fixed (an object put
// with id 0 fails its whole transaction); the others the store assigns.
namespace data {

struct GroupBox;

// A contact of the relationship service, under its server id.
struct ContactBox {
    qint64 contactId = 0;
    std::optional<QString> userId;
    std::optional<QString> imageUrl;
    QString phone;
    QString firstName;
    QString lastName;
    std::optional<QString> fullName;
    QList<qint64> opportunities;  // CRM opportunity ids
    QList<qint64> leads;          // CRM lead ids
    std::optional<qint64> crmId;
    std::optional<common::DateTime> lastSync;
    std::optional<QString> familyNotes;
    std::optional<QString> generalNotes;
    std::optional<QString> birthday;
    std::optional<QString> linkedin;
    std::optional<QString> webLink;
    std::optional<QString> organization;
    std::optional<QString> jobTitle;
    std::optional<QString> email;
    std::optional<common::DateTime> dateAdded;
    store::ToMany<GroupBox> groups;

    bool operator==(const ContactBox&) const = default;
};

// A group under its server id, with its sub-groups and its contacts.
struct GroupBox {
    qint64 groupId = 0;
    std::optional<QString> idUser;  // the owner
    std::optional<qint64> contactsCount;
    QList<qint64> contactIds;
    QString title;
    std::optional<QString> description;
    qint64 parent = 0;  // 0 for a top-level group
    bool isPublic = false;
    store::ToMany<GroupBox> subgroups;
    store::ToMany<ContactBox> contacts;

    bool operator==(const GroupBox&) const = default;
};

// One stored page of a group's contacts: the group and the page's offset.
struct ContactsResponseBox {
    qint64 responseBoxId = 0;  // the store's when the service gave none
    std::optional<qint64> contactsCount;
    std::optional<qint64> page;
    std::optional<qint64> groupId;
    store::ToMany<ContactBox> contacts;

    bool operator==(const ContactsResponseBox&) const = default;
};

// A contact of the device's contact list; the store gives it its id.
struct PhoneContactBox {
    qint64 id = 0;
    QString phone;           // the first phone number
    QString formattedPhone;  // its E.164 form, or empty
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<QString> displayName;

    bool operator==(const PhoneContactBox&) const = default;
};

// A recent contact.
struct SmallContactBox {
    qint64 contactId = 0;
    std::optional<QString> userId;
    QString phone;
    QString firstName;
    QString lastName;
    QString fullName;
    common::DateTime dateAdded;

    bool operator==(const SmallContactBox&) const = default;
};

// A contact imported from the CRM.
struct CrmContactBox {
    qint64 contactId = 0;
    std::optional<QString> userId;
    QString phone;
    QString firstName;
    QString lastName;
    QList<qint64> opportunities;
    QList<qint64> leads;
    std::optional<qint64> crmId;
    std::optional<QString> familyNotes;
    std::optional<QString> generalNotes;
    std::optional<QString> birthday;
    std::optional<QString> linkedin;
    std::optional<QString> webLink;
    std::optional<QString> organization;
    std::optional<QString> jobTitle;
    std::optional<QString> email;
    std::optional<common::DateTime> dateAdded;

    bool operator==(const CrmContactBox&) const = default;
};

const store::EntitySchema<ContactBox>& contactBoxSchema();
const store::EntitySchema<GroupBox>& groupBoxSchema();
const store::EntitySchema<ContactsResponseBox>& contactsResponseBoxSchema();
const store::EntitySchema<PhoneContactBox>& phoneContactBoxSchema();
const store::EntitySchema<SmallContactBox>& smallContactBoxSchema();
const store::EntitySchema<CrmContactBox>& crmContactBoxSchema();

// The properties that queries select by.
namespace GroupBox_ {
inline const QString groupId = QStringLiteral("groupId");
inline const QString idUser = QStringLiteral("idUser");
inline const QString parent = QStringLiteral("parent");
}  // namespace GroupBox_
namespace ContactsResponseBox_ {
inline const QString groupId = QStringLiteral("groupId");
inline const QString page = QStringLiteral("page");
}  // namespace ContactsResponseBox_

}  // namespace data
