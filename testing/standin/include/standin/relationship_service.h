#pragma once

#include <chrono>
#include <optional>

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "common/json.h"
#include "standin/directory.h"
#include "testing/fake_http_server.h"

namespace standin {

// The stand-in's relationship service (the paths under "relationship/"):
// each user's own network of contacts with their reminders and logged
// interactions, and pictures. StandinServices checks the bearer and the
// "networking" application token before a request reaches handle().
//
// - Reminders ("reminders/"): listed by "datetime_start_after" (on or after
//   that local day), "datetime_start_before" (before that local day),
//   "status" and "is_recurring", in order of their start, "per_page" at a
//   time (20 by default) with "page"; created, rescheduled and re-planned
//   (PATCH), dismissed (DELETE).
// - Interactions ("interactions/"): logged (POST) and changed (PATCH); the
//   kinds are "other", "email", "text", "call" and "in_person".
// - Attachments ("attachments/"): a POST names a file and gets an id, an
//   upload address and the address the file will be served at; the upload
//   address takes one PUT without credentials, after which the bytes are
//   served without credentials (open()).
// - Contacts ("contacts/"): the caller's own, 100 a page at most
//   ("per_page"), searched by name, phone (its digits, a national "0" or
//   not) and e-mail, or looked up by "ids" in the order given; the recently
//   opened ("contacts/recent/"); one contact by id or by CRM id
//   ("contacts/crm/<id>/"), its connections graph and its QR code (a PNG);
//   the contacts of the caller's CRM ("contacts/crm/"): those linked to one
//   of the caller's contacts with its id, then the CRM's people outside the
//   caller's network without one;
//   created, changed (keys left out stay as they are; "photo" null removes
//   the photo) and deleted. The people of a lead or an opportunity of the
//   caller's contacts ("leads/<id>/contacts/", "opportunities/<id>/contacts/").
// - Groups ("groups/"): the caller's top-level groups with their sub-groups
//   (their first five contacts as records with "include" "contacts", else
//   every contact as an id),
//   created (a "parent" of "" for a top-level group), changed, read and
//   deleted (with their sub-groups); a group's contacts five at a time from
//   an "offset" ("groups/<id>/contacts/").
// - For tests: a contact search for one text answered late (slowSearch),
//   contact changes and reads answered late (slowContactUpdates,
//   slowContact) and one group's next
//   page failing once with 500 (failNextGroupPage); the home summary
//   answered late (slowSummary) or failing once with 500 (failNextSummary).
// - The caller's profile ("users/current"), changed with a PATCH of
//   "users/<own id>/" (its texts, a picture of the caller's by id, an
//   address of five parts), and the QR code of the caller's card
//   ("users/qr-code-link/", a PNG).
// - Tags ("tags/"): the caller's own, "per_page" at a time (20 by default,
//   100 at most) with "page"; created and renamed with a "name", deleted
//   (and taken off the contacts). Contacts carry their tags as records.
// - Notifications ("users/notifications/"): the caller's, newest first, of
//   the kinds "none", "add_contact", "upcoming_reminder", "sort_contact" and
//   "share_contact", some read, one without "data".
// - The home summary ("statistics/home-summary/"): counted from the
//   caller's contacts, reminders and interactions, the charts over the
//   current week (Monday to Sunday).
class RelationshipService {
public:
    struct Caller {
        qint64 userId = 0;
        qint64 organizationId = 0;
    };

    // `base` is the service's address ("http://127.0.0.1:<port>/relationship/").
    explicit RelationshipService(QString base);

    // The sample users' networks: every user's profile (the first user's
    // filled in), contacts of the first user, a few of the second, their
    // tags, reminders (missed, this week, upcoming, weekly on Monday and
    // Thursday, daily, monthly) and interactions, and the first user's
    // notifications, days counted from `today`.
    void addSampleData(const QList<User>& users, QDate today);

    // The answer to a request that needs no credentials (an upload, a
    // served file); none for every other request.
    std::optional<testing_support::FakeReply> open(const QString& path,
                                                   const testing_support::RecordedRequest& request);
    testing_support::FakeReply handle(const QString& path, const testing_support::RecordedRequest& request,
                                      const Caller& caller);

    // For tests: the ids of a user's contacts and the bytes uploaded for an
    // attachment (empty until then).
    QList<qint64> contactIds(qint64 userId) const;
    QByteArray attachmentBytes(qint64 attachmentId) const;
    // The id of the contact linked to CRM contact `crmId`, 0 when none is.
    qint64 contactIdOfCrm(qint64 crmId) const;
    // The id of the caller's group titled `title`, 0 when there is none.
    qint64 groupId(qint64 userId, const QString& title) const;

    // Every contact search for `search` (as sent, trimmed) is answered
    // `delay` late; a zero delay answers it at once again.
    void slowSearch(const QString& search, std::chrono::milliseconds delay);
    // Every list of the groups ("groups/") is answered `delay` late; a zero
    // delay answers it at once again.
    void slowGroupLists(std::chrono::milliseconds delay) { m_slowGroupLists = delay; }
    // The next list of reminders ("reminders/") is answered `delay` late;
    // the ones after it at once.
    void slowNextReminderList(std::chrono::milliseconds delay) { m_slowNextReminders = delay; }
    // Every change of a contact ("contacts/<id>/", PATCH) is answered `delay`
    // late; a zero delay answers at once again.
    void slowContactUpdates(std::chrono::milliseconds delay) { m_slowUpdates = delay; }
    // Every read of contact `contactId` ("contacts/<id>/") is answered
    // `delay` late; a zero delay answers it at once again.
    void slowContact(qint64 contactId, std::chrono::milliseconds delay) {
        if (delay.count() > 0)
            m_slowContacts.insert(contactId, delay);
        else
            m_slowContacts.remove(contactId);
    }
    // The next request of a page of group `groupId`'s contacts is answered
    // with 500; the one after it as usual.
    void failNextGroupPage(qint64 groupId);
    // The next home summary ("statistics/home-summary/") is answered with
    // 500; the one after it as usual.
    void failNextSummary() { m_failNextSummary = true; }
    // The next list of the CRM's contacts ("contacts/crm/") is answered with
    // 500; the one after it as usual.
    void failNextCrmContacts() { m_failNextCrmContacts = true; }
    // Every home summary is answered `delay` late; a zero delay answers at
    // once again.
    void slowSummary(std::chrono::milliseconds delay) { m_slowSummary = delay; }

private:
    struct Address {
        qint64 id = 0;
        QString type;
        QString street;
        QString country;
        QString state;
        QString city;
        QString zipCode;
    };
    struct Contact {
        qint64 id = 0;
        qint64 ownerId = 0;
        QString firstName;
        QString lastName;
        std::optional<QString> phone;
        std::optional<QString> email;
        std::optional<QString> organization;
        std::optional<QString> jobTitle;
        std::optional<QString> website;
        std::optional<QString> linkedin;
        std::optional<QString> birthday;
        std::optional<QString> generalNotes;
        std::optional<QString> familyNotes;
        std::optional<qint64> photo;  // an attachment id
        std::optional<Address> address;
        std::optional<qint64> crmId;
        QList<qint64> leadIds;
        QList<qint64> opportunityIds;
        QList<qint64> tagIds;
        QList<qint64> groupIds;
        QDateTime createdAt;  // UTC
        std::optional<QDateTime> lastSyncedAt;
        std::optional<QDateTime> lastOpened;  // for the recent contacts
    };
    struct Group {
        qint64 id = 0;
        qint64 ownerId = 0;
        QString title;
        std::optional<QString> description;
        qint64 parent = 0;
        bool isPublic = true;
    };
    struct Opportunity {
        qint64 id = 0;
        QString name;
        QString owner;
        QString product;
        QString price;
    };
    struct Lead {
        qint64 id = 0;
        QString name;
        QString owner;
        std::optional<qint64> phone;  // digits, as a number
        QList<qint64> opportunityIds;
    };
    struct Rule {
        QString frequency;
        std::optional<QString> until;
        qint64 interval = 1;
        std::optional<QStringList> days;
    };
    struct Reminder {
        qint64 id = 0;
        qint64 ownerId = 0;
        qint64 contact = 0;
        QDateTime start;  // UTC
        std::optional<Rule> rule;
        std::optional<QString> name;
        std::optional<QString> message;
        QString status;
        std::optional<qint64> parent;
    };
    struct Interaction {
        qint64 id = 0;
        qint64 ownerId = 0;
        qint64 contact = 0;
        QString type;
        QDateTime datetime;  // UTC
        std::optional<QString> message;
        std::optional<QString> dateOption;
    };
    struct Tag {
        qint64 id = 0;
        qint64 ownerId = 0;
        QString name;
    };
    struct Profile {
        qint64 userId = 0;
        QString email;
        QString firstName;
        QString lastName;
        std::optional<QString> phone;
        std::optional<QString> jobTitle;
        std::optional<QString> organization;
        std::optional<qint64> organizationId;  // the sample's, until the name changes
        std::optional<QString> organizationDomain;
        std::optional<QString> website;
        std::optional<QString> linkedin;
        std::optional<QString> birthday;
        std::optional<qint64> photo;  // an attachment id
        std::optional<Address> address;
        QDateTime joined;  // UTC
    };
    struct Notification {
        qint64 id = 0;
        qint64 ownerId = 0;
        QString title;
        QString body;
        std::optional<QString> type;  // none: the record has no "data"
        QList<qint64> contactIds;
        bool read = false;
        QDateTime updated;  // UTC
    };
    struct Attachment {
        qint64 id = 0;
        qint64 ownerId = 0;
        QString fileName;
        QString token;  // names its upload and file addresses
        QByteArray bytes;
        bool uploaded = false;
    };

    testing_support::FakeReply reminders(const testing_support::RecordedRequest& request, const Caller& caller) const;
    testing_support::FakeReply addReminder(const common::Json& body, const Caller& caller);
    testing_support::FakeReply changeReminder(qint64 id, const common::Json& body, const Caller& caller);
    testing_support::FakeReply addInteraction(const common::Json& body, const Caller& caller);
    testing_support::FakeReply changeInteraction(qint64 id, const common::Json& body, const Caller& caller);
    testing_support::FakeReply addAttachment(const common::Json& body, const Caller& caller);
    // The routes of relationship_contacts.cpp; none for another route.
    std::optional<testing_support::FakeReply> contacts(const QString& path,
                                                       const testing_support::RecordedRequest& request,
                                                       const common::Json& body, const Caller& caller);
    testing_support::FakeReply contactList(const testing_support::RecordedRequest& request, const Caller& caller,
                                           bool recent) const;
    testing_support::FakeReply saveContact(Contact contact, const common::Json& body, const Caller& caller,
                                           bool created);
    testing_support::FakeReply connections(const Contact& contact) const;
    testing_support::FakeReply peopleOf(bool lead, qint64 id, const Caller& caller) const;
    // The routes of relationship_groups.cpp; none for another route.
    std::optional<testing_support::FakeReply> groups(const QString& path,
                                                     const testing_support::RecordedRequest& request,
                                                     const common::Json& body, const Caller& caller);
    testing_support::FakeReply saveGroup(Group group, const common::Json& body, const Caller& caller, bool created);

    // The routes of relationship_profile.cpp (the profile, notifications and
    // home summary); none for another route.
    std::optional<testing_support::FakeReply> profile(const QString& path,
                                                      const testing_support::RecordedRequest& request,
                                                      const common::Json& body, const Caller& caller);
    testing_support::FakeReply saveProfile(Profile profile, const common::Json& body, const Caller& caller);
    testing_support::FakeReply homeSummary(const Caller& caller) const;
    // The routes of relationship_tags.cpp; none for another route.
    std::optional<testing_support::FakeReply> tags(const QString& path, const testing_support::RecordedRequest& request,
                                                   const common::Json& body, const Caller& caller);
    const Tag* tagOf(qint64 tagId, qint64 userId) const;
    // The sample users' profiles, tags and notifications.
    void addSampleProfiles(const QList<User>& users, QDate today);
    QHash<QString, qint64> addSampleTags(qint64 ownerId, const QStringList& names);
    void addSampleNotifications(qint64 ownerId, const QList<qint64>& contacts, QDate today);

    bool ownsContact(qint64 contactId, qint64 userId) const;
    Contact* contactOf(qint64 contactId, qint64 userId);
    qint64 addContact(Contact contact);
    qint64 addPicture(qint64 ownerId, const QByteArray& png);
    void addSampleContacts(qint64 ownerId, QDate today);
    qint64 addSampleGroup(qint64 ownerId, const char* title, qint64 parent, bool isPublic, QList<qint64> members);
    const Group* groupOf(qint64 groupId, qint64 userId) const;
    void addSampleReminder(Reminder reminder);
    common::Json reminderJson(const Reminder& reminder) const;
    common::Json interactionJson(const Interaction& interaction) const;
    common::Json attachmentJson(const Attachment& attachment) const;
    common::Json contactJson(const Contact& contact) const;
    common::Json profileJson(const Profile& profile) const;
    common::Json tagJson(const Tag& tag) const;
    common::Json notificationJson(const Notification& notification) const;
    common::Json smallContactJson(const Contact& contact) const;
    testing_support::FakeReply crmContactList(const Caller& caller);
    common::Json leadJson(const Lead& lead) const;
    // A group; its sub-groups (for a top-level group) and its contacts as
    // records or ids.
    common::Json groupJson(const Group& group, bool contactRecords, bool withSubgroups) const;
    QList<const Contact*> membersOf(qint64 groupId) const;

    QString m_base;
    QHash<QString, std::chrono::milliseconds> m_slowSearches;
    std::chrono::milliseconds m_slowGroupLists{0};
    std::chrono::milliseconds m_slowNextReminders{0};
    std::chrono::milliseconds m_slowUpdates{0};
    QHash<qint64, std::chrono::milliseconds> m_slowContacts;
    QList<qint64> m_failingGroupPages;
    bool m_failNextSummary = false;
    bool m_failNextCrmContacts = false;
    std::chrono::milliseconds m_slowSummary{0};
    QHash<qint64, Profile> m_profiles;
    QList<Tag> m_tags;
    qint64 m_nextTag = 801;
    QList<Notification> m_notifications;
    qint64 m_nextNotification = 1;
    QList<Contact> m_contacts;
    // The CRM's people who are in no one's network yet (id 0).
    QList<Contact> m_crmPeople;
    QList<Reminder> m_reminders;
    QList<Interaction> m_interactions;
    QHash<qint64, Attachment> m_attachments;
    QList<Group> m_groups;
    qint64 m_nextGroup = 301;
    QHash<qint64, Lead> m_leads;
    QHash<qint64, Opportunity> m_opportunities;
    qint64 m_nextContact = 101;
    qint64 m_nextReminder = 1;
    qint64 m_nextInteraction = 1;
    qint64 m_nextAttachment = 1;
    qint64 m_nextAddress = 5001;
};

}  // namespace standin
