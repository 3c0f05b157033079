/*
 * Checks what contacts, groups, result pages, phone contacts, recent contacts and CRM contacts
 * keep when they go through a store on disk, and how the mappers turn entities into boxes and
 * back. Most tests put boxes, read them again and compare field by field, telling an absent value
 * from an empty one. Transactions are used where several writes belong together or where a row has
 * to be written in an unusual state. Each test that needs a store makes its own StoreFixture, so
 * the same ids can be used again from one test to the next.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "data/data_module.h"
#include "data/modules/contacts/mappers/contact_box_mappers.h"
#include "store/box.h"
#include "store/store_error.h"
#include "testing/await.h"
#include "testing/time_zone.h"

using namespace data;
using common::DateTime;
using domain::ContactEntity;
using domain::GroupEntity;
using testing_support::await;

namespace {

// Every open() names the same path inside the temporary directory, which is how a second open
// finds the rows of the first. The directory is deleted with the fixture, so declare the fixture
// before any store pointer: locals are destroyed in reverse order, and the pointer then goes
// first.
struct StoreFixture {
    QString directory() const { return dir.filePath(kNetworkingAppStoreName); }
    std::shared_ptr<store::Store> open() { return await(DataModule::asyncCreateStore(directory())); }

    QTemporaryDir dir;
};

// T is deduced from the schema, so a call names only the store and the schema. Tests index the
// result by ascending id, for example contacts 5 and 6 as [0] and [1].
template <class T>
QList<T> all(const std::shared_ptr<store::Store>& db, const store::EntitySchema<T>& schema) {
    return await(store::Box<T>(db, schema).getAll());
}

}  // namespace

// Every box of contacts and groups keeps its rows through a reopening, with
// an absent value absent and an empty one empty.
TEST(RelationshipContactStore, TheSixBoxesComeBackAfterAReopening) {
    // Dates come back as local times, so the zone is fixed for the whole test. Bucharest is two
    // hours ahead of UTC in January and March, so a lost conversion shows up instead of passing on
    // a machine that runs in UTC.
    testing_support::TimeZoneScope zone("Europe/Bucharest");
    StoreFixture f;
    // Declared outside the block because the ids given during the first opening are compared with
    // the rows read in the second.
    qint64 responseId = 0;
    qint64 phoneId = 0;
    {
        auto db = f.open();
        // Only the id is set, so every other field of this row shows what an unset value turns
        // into.
        ContactBox bare;
        bare.contactId = 5;
        ContactBox full;
        full.contactId = 6;
        full.userId = QStringLiteral("1");
        full.phone = QStringLiteral("+40721555014");
        full.firstName = QStringLiteral("Mara");
        full.fullName = QStringLiteral("Mara I.");
        // Deliberately not in ascending order: a store that sorted the list would fail the
        // comparison with {9, 3} below.
        full.opportunities = {9, 3};
        full.leads = {4};
        full.crmId = 77;
        full.lastSync = DateTime::utc(2024, 3, 5, 10, 0, 0, 123, 456);
        full.dateAdded = DateTime::local(2024, 1, 2, 3, 4, 5);
        full.email = QStringLiteral("mara@example.test");
        full.groups.replace({20});
        GroupBox group;
        group.groupId = 20;
        group.title = QStringLiteral("Friends");
        group.contactIds = {6, 5};
        group.contacts.replace({6});
        // The box id is left unset here and in the phone contact; the store assigns both, and put
        // returns them.
        ContactsResponseBox page;
        page.page = 0;
        page.groupId = 20;
        page.contacts.replace({5, 6});
        PhoneContactBox phone;
        phone.phone = QStringLiteral("0721 555 014");
        SmallContactBox recent;
        recent.contactId = 8;
        recent.dateAdded = DateTime::utc(2024, 3, 5);
        CrmContactBox crm;
        crm.contactId = 9;
        crm.leads = {1, 2};
        // The group and the contact link to each other, so whichever goes first names a row that
        // does not exist yet. Here group 20 links to contact 6 before that contact is put, and the
        // count of 1 checked after the reopening shows that the link holds.
        await(store::Box<GroupBox>(db, groupBoxSchema()).put(group));
        await(store::Box<ContactBox>(db, contactBoxSchema()).putMany({bare, full}));
        responseId = await(store::Box<ContactsResponseBox>(db, contactsResponseBoxSchema()).put(page));
        phoneId = await(store::Box<PhoneContactBox>(db, phoneContactBoxSchema()).put(phone));
        await(store::Box<SmallContactBox>(db, smallContactBoxSchema()).put(recent));
        // A recent contact whose date was never written.
        await(db->write([](store::Transaction& tx) {
            // One default value for each column, with the size taken from the schema so that the
            // row stays well formed when a column is added. The row id, 10, is passed separately.
            QList<store::Value> values(smallContactBoxSchema().spec().columns.size());
            tx.putRow(smallContactBoxSchema().spec(), 10, values);
        }));
        await(store::Box<CrmContactBox>(db, crmContactBoxSchema()).put(crm));
    }
    auto db = f.open();

    const QList<ContactBox> contacts = all(db, contactBoxSchema());
    // An ASSERT, not an EXPECT, because the lines below index the list and would read past its end
    // if a row were missing.
    ASSERT_EQ(contacts.size(), 2);
    const ContactBox& bare = contacts[0];
    EXPECT_EQ(bare.phone, "");
    EXPECT_EQ(bare.firstName, "");
    // Optional fields have to come back without a value, while phone and firstName above come back
    // as empty text.
    for (bool absent : {!bare.userId, !bare.imageUrl, !bare.fullName, !bare.crmId, !bare.lastSync, !bare.dateAdded,
                        !bare.familyNotes, !bare.email})
        EXPECT_TRUE(absent);
    EXPECT_TRUE(bare.opportunities.isEmpty());
    EXPECT_TRUE(bare.leads.isEmpty());
    const ContactBox& full = contacts[1];
    EXPECT_EQ(full.opportunities, (QList<qint64>{9, 3}));
    // The 456 microseconds are not kept: 10:00:00.123456 comes back as the instant 10:00:00.123.
    // It was stored as UTC but returns as a local time, which is why the next check expects
    // isUtc() to be false.
    EXPECT_EQ(full.lastSync,
              DateTime::fromMillisecondsSinceEpoch(DateTime::utc(2024, 3, 5, 10, 0, 0, 123).millisecondsSinceEpoch()));
    EXPECT_FALSE(full.lastSync->isUtc());
    EXPECT_EQ(full.dateAdded, DateTime::local(2024, 1, 2, 3, 4, 5));
    // The linked group arrives as a loaded row with its title, and its own link to contacts can be
    // counted too.
    ASSERT_EQ(full.groups.targets().size(), 1);
    EXPECT_EQ(full.groups.targets()[0].title, "Friends");
    EXPECT_EQ(full.groups.targets()[0].contacts.count(), 1);

    const GroupBox group = all(db, groupBoxSchema()).first();
    EXPECT_FALSE(group.contactsCount);
    EXPECT_FALSE(group.idUser);
    EXPECT_EQ(group.parent, 0);
    EXPECT_FALSE(group.isPublic);
    EXPECT_EQ(group.contactIds, (QList<qint64>{6, 5}));

    const ContactsResponseBox page = all(db, contactsResponseBoxSchema()).first();
    // The id that put returned must be the one the row carries, and it must not be zero, since
    // zero is what an unassigned id looks like.
    EXPECT_EQ(page.responseBoxId, responseId);
    EXPECT_NE(responseId, 0);
    EXPECT_EQ(page.contacts.targetIds(), (QList<qint64>{5, 6}));
    EXPECT_FALSE(page.contactsCount);

    const PhoneContactBox phone = all(db, phoneContactBoxSchema()).first();
    EXPECT_EQ(phone.id, phoneId);
    EXPECT_NE(phoneId, 0);
    EXPECT_EQ(phone.formattedPhone, "");
    EXPECT_FALSE(phone.firstName);
    EXPECT_FALSE(phone.displayName);

    const QList<SmallContactBox> recent = all(db, smallContactBoxSchema());
    ASSERT_EQ(recent.size(), 2);
    // Midnight UTC returns as local time, 02:00 in the zone set above. Row 10, whose date was
    // never written, reads as the epoch in local time, not as an absent date.
    EXPECT_EQ(recent[0].dateAdded, DateTime::utc(2024, 3, 5).toLocal());
    EXPECT_EQ(recent[1].dateAdded, DateTime::fromMillisecondsSinceEpoch(0, false));
    EXPECT_EQ(recent[1].fullName, "");
    EXPECT_FALSE(recent[1].userId);

    const CrmContactBox crm = all(db, crmContactBoxSchema()).first();
    EXPECT_EQ(crm.leads, (QList<qint64>{1, 2}));
    EXPECT_TRUE(crm.opportunities.isEmpty());
    EXPECT_FALSE(crm.dateAdded);
}

// Contacts and groups bring their own id, so zero means that none was given and the put must fail.
// A phone contact gets its id from the store, so for it zero is a normal start. putMany is all or
// nothing: contact 3 is valid, yet the count afterwards is 0.
TEST(RelationshipContactStore, AServerIdOfZeroFailsThePutAndStoresNothing) {
    StoreFixture f;
    auto db = f.open();
    store::Box<ContactBox> contacts(db, contactBoxSchema());
    ContactBox kept;
    kept.contactId = 3;
    ContactBox unsaved;  // id 0
    try {
        await(contacts.putMany({kept, unsaved}));
        ADD_FAILURE() << "the put went through";
    } catch (const store::StoreError& error) {
        // Only the two ends of the message are compared, because the ID between them is the
        // store's choice.
        EXPECT_TRUE(error.message().startsWith(
            "Field ContactBox.contactId is read-only (final or getter-only) and it was declared to be self-assigned. "
            "However, the currently inserted object (.contactId=0) doesn't match the inserted ID (ID "));
        EXPECT_TRUE(error.message().endsWith("). You must assign an ID before calling [box.put()]."));
    }
    EXPECT_EQ(await(contacts.count()), 0);
    GroupBox group;
    EXPECT_THROW(await(store::Box<GroupBox>(db, groupBoxSchema()).put(group)), store::StoreError);
    PhoneContactBox phone;
    const qint64 id = await(store::Box<PhoneContactBox>(db, phoneContactBoxSchema()).put(phone));
    EXPECT_GT(id, 0);
}

// What a contact keeps through the store, and what it loses.
TEST(RelationshipContactStore, AContactKeepsItsFieldsAndGroupsThroughTheStore) {
    StoreFixture f;
    auto db = f.open();
    GroupEntity friends;
    friends.id = 20;
    friends.title = QStringLiteral("Friends");
    friends.userId = QStringLiteral("1");
    GroupEntity ownerless;
    ownerless.id = 21;
    ownerless.title = QStringLiteral("Club");
    await(store::Box<GroupBox>(db, groupBoxSchema())
              .putMany(
                  {EntityToDbGroupExtension::entityToBox(friends), EntityToDbGroupExtension::entityToBox(ownerless)}));
    // Friends counts two contacts.
    await(db->write([](store::Transaction& tx) {
        // Friends has no contactsCount of its own, so the 2 expected further down comes from these
        // links. Contacts 5 and 6 are only put later.
        auto group = *tx.getWithoutLinks(groupBoxSchema(), 20);
        group.contacts.replace({5, 6});
        tx.put(groupBoxSchema(), group);
    }));

    ContactEntity contact;
    contact.id = 5;
    contact.userId = QStringLiteral("2");
    contact.firstName = QStringLiteral("Ana");
    contact.phone = QStringLiteral("0721");
    contact.fullName = QStringLiteral("");
    // The image, address, reminders, tags and leads are filled in so that their loss can be seen;
    // had they been left unset, the checks for missing values would prove nothing.
    contact.image = domain::AttachmentEntity{1, "f", std::nullopt, "n"};
    contact.address = domain::AddressEntity{1, "home", "s", "c", "st", "ci", "z", 5};
    contact.reminders = QList<domain::ReminderEntity>{domain::ReminderEntity{}};
    contact.tags = QList<domain::TagEntity>{{1, "vip"}};
    contact.leadIds = {7};
    contact.leads = {domain::LeadEntity{}};
    contact.opportunities = {8};
    contact.crmId = 44;
    // A local time in whole milliseconds is the form the store returns, so the value can be
    // compared for equality after the round trip.
    contact.lastSync = DateTime::fromMillisecondsSinceEpoch(1709632800000, false);
    contact.groups = QList<GroupEntity>{friends, ownerless};
    ContactEntity nameless;
    nameless.id = 6;
    await(store::Box<ContactBox>(db, contactBoxSchema())
              .putMany({EntityToDbContactExtension::entityToBox(contact),
                        EntityToDbContactExtension::entityToBox(nameless)}));

    const QList<ContactBox> rows = all(db, contactBoxSchema());
    // The empty full name is replaced by first name, space and last name: "Ana" with no last name
    // gives "Ana ", and a contact without any names gives a single space.
    EXPECT_EQ(rows[0].fullName, "Ana ");
    EXPECT_EQ(rows[1].fullName, " ");
    // Leads and image are already missing from the stored row, so they are lost on the way in and
    // not by boxToEntity.
    EXPECT_TRUE(rows[0].leads.isEmpty());
    EXPECT_FALSE(rows[0].imageUrl);
    const ContactEntity back = BoxEntityContactExtension::boxToEntity(rows[0]);
    EXPECT_EQ(back.id, 5);
    EXPECT_EQ(back.fullName, "Ana ");
    // No formatted number was set, so the plain phone takes its place.
    EXPECT_EQ(back.formattedPhoneNumber, "0721");
    EXPECT_EQ(back.opportunities, QList<qint64>{8});
    EXPECT_EQ(back.crmId, 44);
    EXPECT_EQ(back.lastSync, contact.lastSync);
    // Two kinds of loss are checked: image, address and localData come back absent, while
    // reminders, interactions and tags come back as lists that are present but empty.
    for (bool lost : {back.leadIds.isEmpty(), back.leads.isEmpty(), !back.image, !back.address,
                      back.reminders && back.reminders->isEmpty(), back.interactions && back.interactions->isEmpty(),
                      back.tags && back.tags->isEmpty(), !back.localData})
        EXPECT_TRUE(lost);
    ASSERT_TRUE(back.groups);
    ASSERT_EQ(back.groups->size(), 2);
    EXPECT_EQ((*back.groups)[0].userId, "1");
    // Without a count of its own a group reports its linked contacts. Contact 5 lists Club among
    // its groups, yet Club counts 0: a link from contact to group does not add one from group to
    // contact.
    EXPECT_EQ((*back.groups)[0].contactsCount, 2);
    EXPECT_EQ((*back.groups)[1].userId, "2");  // the contact's, as the group has none
    EXPECT_EQ((*back.groups)[1].contactsCount, 0);
    EXPECT_TRUE((*back.groups)[0].subgroups.isEmpty() && (*back.groups)[0].contacts.isEmpty());

    // A contact put again without groups keeps its stored links.
    ContactEntity renamed = contact;
    renamed.groups.reset();
    renamed.firstName = QStringLiteral("Anna");
    await(store::Box<ContactBox>(db, contactBoxSchema()).put(EntityToDbContactExtension::entityToBox(renamed)));
    EXPECT_EQ(await(store::Box<ContactBox>(db, contactBoxSchema()).get(5))->groups.targetIds(),
              (QList<qint64>{20, 21}));
}

// The mappers run on boxes built in memory, so no store is opened.
TEST(RelationshipContactStore, CrmRecentAndDeviceContactsMapByTheirOwnRules) {
    CrmContactBox crm;
    crm.contactId = 9;
    crm.firstName = QStringLiteral("Dan");
    crm.leads = {1, 2};
    const ContactEntity fromCrm = CrmBoxEntityContactExtension::boxToEntity(crm);
    EXPECT_FALSE(fromCrm.reminders);  // absent, where a service contact's are empty
    EXPECT_FALSE(fromCrm.groups);
    EXPECT_EQ(fromCrm.leadIds, (QList<qint64>{1, 2}));
    EXPECT_EQ(fromCrm.fullName, "Dan ");
    EXPECT_TRUE(BoxEntityContactExtension::boxToEntity(ContactBox{}).reminders);

    struct Case {
        const char* what;
        PhoneContactBox box;
        QString firstName;
        QString lastName;
        QString fullName;
    };
    // The boxes are filled by position, so a change in the order of PhoneContactBox fields changes
    // what these rows mean. The full name joins first and last name when both exist, so "x" is
    // ignored; otherwise it is the display name, which also serves as first name when there is
    // none.
    const QList<Case> cases{
        {"a display name only", {0, "1", "", std::nullopt, std::nullopt, QStringLiteral("Mum")}, "Mum", "", "Mum"},
        {"a first name without a last",
         {0, "1", "", QStringLiteral("Ana"), std::nullopt, QStringLiteral("Ana P")},
         "Ana",
         "",
         "Ana P"},
        {"nothing at all", {0, "1", "", std::nullopt, std::nullopt, std::nullopt}, "", "", ""},
        {"both names",
         {0, "1", "+401", QStringLiteral("Ana"), QStringLiteral("Pop"), QStringLiteral("x")},
         "Ana",
         "Pop",
         "Ana Pop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ContactEntity device = PhoneContactToEntityExtension::boxToEntity(c.box);
        EXPECT_EQ(device.firstName, c.firstName);
        EXPECT_EQ(device.lastName, c.lastName);
        EXPECT_EQ(device.fullName, c.fullName);
        EXPECT_TRUE(device.localData);
        EXPECT_EQ(device.id, 0);
        // Unlike a stored contact, an empty formatted number stays empty here although the plain
        // phone is "1".
        EXPECT_EQ(device.formattedPhoneNumber, c.box.formattedPhone);
        EXPECT_TRUE(device.dateAdded);
        EXPECT_FALSE(device.userId);
    }

    SmallContactBox recent{3, QStringLiteral("1"), "p", "f", "l", "f l", DateTime::utc(2024, 1, 1)};
    const auto small = DbContactToSmallEntityExtension::boxToEntity(recent);
    EXPECT_EQ(small.id, 3);
    // The mapper leaves the date in UTC; the change to local time seen in the reopening test
    // happens in the store.
    EXPECT_EQ(small.dateAdded, DateTime::utc(2024, 1, 1));
    EXPECT_TRUE(small.lastSync);
}

TEST(RelationshipContactStore, AGroupStoresItsSubgroupsAsLinksAndReadsThemWithTheirContacts) {
    StoreFixture f;
    auto db = f.open();
    GroupEntity sub;
    sub.id = 31;
    sub.parent = 30;
    sub.title = QStringLiteral("Team");
    GroupEntity top;
    top.id = 30;
    top.title = QStringLiteral("Work");
    top.userId = QStringLiteral("1");
    top.contactsCount = 4;
    // A sub-group whose id is zero cannot be linked, so entityToBox drops it and only 31 remains.
    top.subgroups = QList<GroupEntity>{sub, GroupEntity{}};  // one without an id
    GroupBox box = EntityToDbGroupExtension::entityToBox(top);
    EXPECT_EQ(box.subgroups.targetIds(), QList<qint64>{31});
    ASSERT_EQ(box.subgroups.targets().size(), 1);
    // The sub-group is put as a row of its own before the parent that links to it, and everything
    // is written in one transaction.
    await(db->write([box](store::Transaction& tx) mutable {
        for (GroupBox s : box.subgroups.targets()) tx.put(groupBoxSchema(), s);
        tx.put(groupBoxSchema(), box);
        ContactBox member;
        member.contactId = 5;
        member.firstName = QStringLiteral("Ana");
        tx.put(contactBoxSchema(), member);
        // Reads group 31 back inside the transaction that has just put it, so the dereference
        // relies on the loop above having run first.
        GroupBox withMember = *tx.getWithoutLinks(groupBoxSchema(), 31);
        withMember.contacts.replace({5});
        tx.put(groupBoxSchema(), withMember);
    }));
    const GroupEntity read = await(db->read([](store::Transaction& tx) {
        QList<GroupBox> groups =
            tx.find(groupBoxSchema(), store::Query().where(store::Condition::equal("groupId", 30)));
        // Loads the links of the sub-groups themselves, which is where their contacts come from.
        // It works in place on the targets, so it has to run before boxToEntity maps the group.
        tx.resolveLinks(groupBoxSchema(), groups.first().subgroups.targetsForUpdate());
        return BoxEntityGroupExtension::boxToEntity(groups.first());
    }));
    // A count that was given is kept: 4 comes back although no contacts are linked to the group.
    EXPECT_EQ(read.contactsCount, 4);
    ASSERT_EQ(read.subgroups.size(), 1);
    EXPECT_EQ(read.subgroups[0].title, "Team");
    EXPECT_EQ(read.subgroups[0].parent, 30);
    ASSERT_EQ(read.subgroups[0].contacts.size(), 1);
    EXPECT_EQ(read.subgroups[0].contacts[0].firstName, "Ana");
    EXPECT_TRUE(read.subgroups[0].subgroups.isEmpty());
}
