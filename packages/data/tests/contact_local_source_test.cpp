/*
 * Exercises the contact source against a store that each test opens through its own fixture. Rows
 * go in through the source's insert methods or straight through store::Box, and come back through
 * one-off reads resolved by await or through streams gathered by a Recorder. A Recorder keeps what
 * it has received, so waitFor(2) means the second value since it subscribed, and the order of
 * subscribing and inserting matters.
 */
#include <gtest/gtest.h>

#include "data/modules/contacts/mappers/contact_box_mappers.h"
#include "store/box.h"
#include "store_fixture.h"

using namespace data;
using domain::ContactEntity;
using domain::DeviceContact;
using domain::GroupEntity;
using testing_support::await;

namespace {

// groups is optional, so it is set to an empty list here instead of being left to its default.
ContactEntity serverContact(qint64 id, QString phone, QString first = QStringLiteral("c")) {
    ContactEntity c;
    c.id = id;
    c.phone = std::move(phone);
    c.firstName = std::move(first);
    c.groups = QList<GroupEntity>();
    return c;
}

QStringList namesOf(const QList<ContactEntity>& contacts) {
    QStringList out;
    for (const ContactEntity& c : contacts) out << c.firstName;
    return out;
}

}  // namespace

TEST(RelationshipContactSource, DeviceContactsGetTheirFirstNumberAndItsE164Form) {
    RelationshipStoreFixture f;
    testing_support::LogCapture log;
    await(f.contactSource->insertDeviceContacts({}));
    EXPECT_TRUE(log.contains("insertDeviceContacts 0"));
    // Subscribed after the empty insert, so the first value is the empty list and the second is
    // the list with the three contacts below.
    Recorder<QList<ContactEntity>> stored(f.contactSource->streamPhoneContacts());
    ASSERT_TRUE(stored.waitFor(1));
    EXPECT_TRUE(stored.values.first().isEmpty());

    // Mum has two numbers and only the first is kept: 0721 555 014 loses its leading 0 and gains
    // +40. The last contact has no display name.
    await(f.contactSource->insertDeviceContacts(
        {DeviceContact{QStringLiteral("Mum"), QStringLiteral(""), std::nullopt, {"0721 555 014", "0744 000 111"}},
         DeviceContact{QStringLiteral("Nobody"), QStringLiteral("No"), QStringLiteral("Number"), {}},
         DeviceContact{std::nullopt, QStringLiteral("Odd"), std::nullopt, {"12"}}}));
    EXPECT_TRUE(log.contains("insertDeviceContacts 3"));
    ASSERT_TRUE(stored.waitFor(2));
    const QList<ContactEntity> device = stored.values.last();
    ASSERT_EQ(device.size(), 3);
    EXPECT_EQ(device[0].phone, "0721 555 014");
    EXPECT_EQ(device[0].formattedPhoneNumber, "+40721555014");
    EXPECT_EQ(device[0].firstName, "Mum");  // known by its display name only
    EXPECT_EQ(device[0].fullName, "Mum");
    EXPECT_EQ(device[1].phone, "");
    EXPECT_EQ(device[1].formattedPhoneNumber, "");
    // The two name parts win over the display name Nobody, while Mum, whose only part is an empty
    // text, falls back to the display name.
    EXPECT_EQ(device[1].fullName, "No Number");
    EXPECT_EQ(device[2].phone, "12");
    EXPECT_EQ(device[2].formattedPhoneNumber, "");  // a number that cannot be read
    for (const ContactEntity& c : device) EXPECT_TRUE(c.localData);
    EXPECT_EQ(await(f.contactSource->getDeviceContacts()).size(), 3);
    EXPECT_EQ(await(f.contactSource->formatNumber(QStringLiteral("+40 721 555 014"))), "+40721555014");
    // Unreadable text gives nullopt here, whereas a stored device contact holds an empty string
    // for the same outcome.
    EXPECT_EQ(await(f.contactSource->formatNumber(QStringLiteral("call me"))), std::nullopt);
}

// Server contacts by phone, then the device contacts whose E.164 number is
// new. An empty phone is no key: such contacts each keep their place, where
// equal phones still merge.
TEST(RelationshipContactSource, AllContactsAreMergedByPhone) {
    RelationshipStoreFixture f;
    await(store::Box<ContactBox>(f.store, contactBoxSchema())
              .putMany({EntityToDbContactExtension::entityToBox(serverContact(1, "+40721555014", "Mara")),
                        EntityToDbContactExtension::entityToBox(serverContact(2, "", "Sofia")),
                        EntityToDbContactExtension::entityToBox(serverContact(3, "+40722000000", "Tom")),
                        EntityToDbContactExtension::entityToBox(serverContact(4, "+40721555014", "Mara again")),
                        EntityToDbContactExtension::entityToBox(serverContact(5, "", "Marco"))}));
    // Id 0 in several rows does not make them overwrite one another: three of these four still
    // appear in the result.
    await(store::Box<PhoneContactBox>(f.store, phoneContactBoxSchema())
              .putMany({PhoneContactBox{0, "0721 555 014", "+40721555014", QStringLiteral("Mum"), {}, {}},
                        PhoneContactBox{0, "0733", "", QStringLiteral("Blank one"), {}, {}},
                        PhoneContactBox{0, "0744", "+40744000111", QStringLiteral("New"), {}, {}},
                        PhoneContactBox{0, "0745", "", QStringLiteral("Blank two"), {}, {}}}));
    const QList<ContactEntity> all = await(f.contactSource->getAllContacts());
    // Five server and four device contacts give seven. Contact 4 replaces contact 1 but takes its
    // place at the front, and Mum is dropped because +40721555014 is already there. The two blank
    // device rows differ from each other only in their raw phone and name, and both stay.
    EXPECT_EQ(namesOf(all), (QStringList{"Mara again", "Sofia", "Tom", "Marco", "Blank one", "New", "Blank two"}));
}

TEST(RelationshipContactSource, AStoredPageIsTheNewestOfItsGroupAndOffset) {
    RelationshipStoreFixture f;
    // Both watch group 7, at offsets 0 and 5, so a page stored for one offset can be seen not to
    // reach the other.
    Recorder<std::optional<QList<ContactEntity>>> page(f.contactSource->streamResponseContacts(7, 0));
    Recorder<std::optional<QList<ContactEntity>>> other(f.contactSource->streamResponseContacts(7, 5));
    ASSERT_TRUE(page.waitFor(1));
    EXPECT_FALSE(page.values.first());  // no page stored yet

    await(f.contactSource->insertResponseContacts(
        {std::nullopt, {serverContact(1, "1", "Ana"), serverContact(2, "2", "Bo")}, 12, std::nullopt}, 7, 0));
    ASSERT_TRUE(page.waitFor(2));
    EXPECT_EQ(namesOf(*page.values.last()), (QStringList{"Ana", "Bo"}));

    // Fetched again, the page replaces the one before: one row, the newer contacts.
    await(
        f.contactSource->insertResponseContacts({std::nullopt, {serverContact(3, "3", "Cy")}, 13, std::nullopt}, 7, 0));
    ASSERT_TRUE(page.waitFor(3));
    EXPECT_EQ(namesOf(*page.values.last()), QStringList{"Cy"});
    // The stream could show Cy even with the older row still present, so the rows themselves are
    // counted. Ana and Bo outlive their page as contacts, which is why three contacts remain.
    const auto rows = await(store::Box<ContactsResponseBox>(f.store, contactsResponseBoxSchema()).getAll());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().contactsCount, 13);
    // The page's contacts are stored contacts too; another offset has no page.
    EXPECT_EQ(await(store::Box<ContactBox>(f.store, contactBoxSchema()).count()), 3);
    // Settling first gives a late value for offset 5 the time to arrive, and the loop then checks
    // every value received, not just the last.
    f.settle();
    for (const auto& value : other.values) EXPECT_FALSE(value);
}

TEST(RelationshipContactSource, GroupsAreLinkedToTheirStoredContactsInTheirOrder) {
    RelationshipStoreFixture f;
    await(f.contactSource->insertContacts(
        {serverContact(1, "1", "Ana"), serverContact(2, "2", "Bo"), serverContact(3, "3", "Cy")}));
    f.settle();
    GroupEntity friends;
    friends.id = 10;
    friends.title = QStringLiteral("Friends");
    friends.contactIds = {3, 99, 1};  // 99 is not stored
    GroupEntity school;
    school.id = 11;
    school.parent = 10;
    school.title = QStringLiteral("School");
    school.contactIds = {2};
    // The list takes a copy of school, so its fields must be filled before this line.
    friends.subgroups = QList<GroupEntity>{school};
    await(f.groupSource->insertGroups({friends}));

    const QList<GroupEntity> groups = await(f.contactSource->getAllGroupsWithContacts());
    // School is listed in its own right as well as inside Friends, hence two groups. Their order
    // is not relied on, so the next line looks for id 10.
    ASSERT_EQ(groups.size(), 2);
    const GroupEntity& top = groups[1].id == 10 ? groups[1] : groups[0];
    EXPECT_EQ(namesOf(top.contacts), (QStringList{"Cy", "Ana"}));
    ASSERT_EQ(top.subgroups.size(), 1);
    EXPECT_EQ(namesOf(top.subgroups[0].contacts), QStringList{"Bo"});
    // Each contact comes with its groups as the store counts them.
    EXPECT_EQ(top.contacts[0].groups->size(), 0);
    // The ids stay as given, 99 included, so contactIds can be longer than contacts: three against
    // two here.
    EXPECT_EQ(top.contactIds, (QList<qint64>{3, 99, 1}));
}
