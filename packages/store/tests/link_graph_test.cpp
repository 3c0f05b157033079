/*
 * Tests to-many links between boxes that refer to each other and to themselves, then how
 * date-times and integer lists are stored as values. The fixture puts contacts and groups and then
 * links contact 1 to two groups; its tests read that graph through boxes, a watch and a
 * transaction. They turn on the difference between a loaded list, which has its targets, and a
 * counted one, which is what a target's own lists are until resolveLinks fills them. The statement
 * test drives a Connection directly, so that SQLite can report what a read runs.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "connection.h"
#include "store/box.h"
#include "store/links.h"
#include "testing/await.h"
#include "testing/time_zone.h"

using namespace store;
using testing_support::await;

namespace {

// Contacts and groups link each other, and a group links its sub-groups:
// the schemas name their targets by function.
struct Group;
struct Contact {
    qint64 contactId = 0;
    QString name;
    ToMany<Group> groups;
};
struct Group {
    qint64 groupId = 0;
    QString title;
    ToMany<Group> subgroups;
    ToMany<Contact> contacts;
};

// Declared ahead because contactSchema takes its address before the definition comes.
const EntitySchema<Group>& groupSchema();

// The link gets &groupSchema, not the result of calling it. Calling it would start the initializer
// of the other static, which needs this one, and the two would re-enter each other.
const EntitySchema<Contact>& contactSchema() {
    static const EntitySchema<Contact> schema(QStringLiteral("Contact"), QStringLiteral("contactId"),
                                              &Contact::contactId, IdAssignment::Fixed,
                                              {property(QStringLiteral("name"), &Contact::name)}, {},
                                              {toMany(QStringLiteral("groups"), &Contact::groups, &groupSchema)});
    return schema;
}

const EntitySchema<Group>& groupSchema() {
    static const EntitySchema<Group> schema(QStringLiteral("Group"), QStringLiteral("groupId"), &Group::groupId,
                                            IdAssignment::Fixed, {property(QStringLiteral("title"), &Group::title)}, {},
                                            {toMany(QStringLiteral("subgroups"), &Group::subgroups, &groupSchema),
                                             toMany(QStringLiteral("contacts"), &Group::contacts, &contactSchema)});
    return schema;
}

QStringList titles(const QList<Group>& groups) {
    QStringList out;
    for (const Group& g : groups) out << g.title;
    return out;
}

QStringList names(const QList<Contact>& contacts) {
    QStringList out;
    for (const Contact& c : contacts) out << c.name;
    return out;
}

class LinkGraphTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_store = await(Store::open(m_dir.filePath(QStringLiteral("obx-graph"))));
        // Targets are put by their own puts; links only name them.
        await(contacts().putMany({Contact{1, "ana", {}}, Contact{2, "bo", {}}, Contact{3, "cy", {}}}));
        // Group 10 names its contacts as {2, 1}, against the order of their ids, so a read that
        // sorted by id would be noticed.
        await(groups().putMany(
            {Group{10, "friends", {20, 30}, {2, 1}}, Group{20, "school", {}, {3}}, Group{30, "work", {}, {}}}));
        // Puts contact 1 a second time, now with links. The order {30, 10} is again not the id
        // order.
        await(contacts().put(Contact{1, "ana", {30, 10}}));
    }
    Box<Contact> contacts() { return Box<Contact>(m_store, contactSchema()); }
    Box<Group> groups() { return Box<Group>(m_store, groupSchema()); }

    // Declared before m_store so that it is destroyed after it: the fixture lets go of the store
    // before the folder is deleted.
    QTemporaryDir m_dir;
    std::shared_ptr<Store> m_store;
};

TEST_F(LinkGraphTest, BoxesLinkingEachOtherAndThemselvesKeepTheirOrder) {
    const Contact ana = *await(contacts().get(1));
    EXPECT_EQ(titles(ana.groups.targets()), (QStringList{"work", "friends"}));
    // The targets' own links are counted, not read.
    const Group& friends = ana.groups.targets()[1];
    // This group was reached through a contact, so its lists are one level too deep to be loaded.
    EXPECT_FALSE(friends.contacts.isLoaded());
    EXPECT_EQ(friends.contacts.count(), 2);
    EXPECT_EQ(friends.subgroups.count(), 2);
    // An empty targets() does not mean there are no links: the count just above is 2. isLoaded()
    // tells the two cases apart.
    EXPECT_TRUE(friends.contacts.targets().isEmpty());
    EXPECT_EQ(ana.groups.targets()[0].contacts.count(), 0);

    // Read as a row of its own, the same group has its lists loaded, and the counted level moves
    // one step further out.
    const Group read = *await(groups().get(10));
    EXPECT_EQ(titles(read.subgroups.targets()), (QStringList{"school", "work"}));
    EXPECT_EQ(names(read.contacts.targets()), (QStringList{"bo", "ana"}));
    EXPECT_TRUE(read.subgroups.isLoaded());
    EXPECT_EQ(read.subgroups.targets()[0].contacts.count(), 1);
    // Contact 1 is second in the stored order {2, 1}, and its own two groups are counted.
    EXPECT_EQ(read.contacts.targets()[1].groups.count(), 2);

    // A later step of the same read takes the targets' links too.
    const QList<Group> deep = await(m_store->read([](Transaction& tx) {
        QList<Group> all = tx.find(groupSchema(), Query().where(Condition::equal("groupId", 10)));
        // targetsForUpdate gives the targets for change in place, so resolveLinks fills the lists
        // inside `all` and the returned rows carry them. Afterwards "school" has its one contact,
        // "cy", loaded.
        tx.resolveLinks(groupSchema(), all.first().subgroups.targetsForUpdate());
        return all;
    }));
    EXPECT_EQ(names(deep.first().subgroups.targets()[0].contacts.targets()), QStringList{"cy"});
}

// A watch may read further links in its own transaction and hand on what it
// makes of the rows, after every commit to its box.
TEST_F(LinkGraphTest, AWatchReadsDeeperLinksOnTheStoresThread) {
    // Declared before the subscription, whose listener refers to it, so it is destroyed later.
    QList<QStringList> seen;
    auto subscription = groups()
                            .watch(Query().where(Condition::equal("groupId", 10)),
                                   [](Transaction& tx, QList<Group>& found) {
                                       QStringList names;
                                       for (Group& g : found) {
                                           // Without this step the sub-groups' contacts would be
                                           // counted only, and the inner loop would find no
                                           // targets to name.
                                           tx.resolveLinks(groupSchema(), g.subgroups.targetsForUpdate());
                                           for (const Group& sub : g.subgroups.targets())
                                               for (const Contact& c : sub.contacts.targets()) names << c.name;
                                       }
                                       // What the function returns is what the listener receives:
                                       // here a list of names in place of the groups.
                                       return names;
                                   })
                            .listen([&](const QStringList& names) { seen << names; });
    // The first result comes through the event loop, so events have to be processed before it can
    // be seen.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return seen.size() == 1; }));
    EXPECT_EQ(seen.first(), QStringList{"cy"});
    await(groups().put(Group{20, "school", {}, {3, 2}}));  // another row: the watch of its box runs again
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return seen.size() == 2; }));
    // Group 10 itself was not put again. The names follow the stored order {3, 2} of "school";
    // "work" adds none.
    EXPECT_EQ(seen.last(), (QStringList{"cy", "bo"}));
}

// A target removed from its box leaves the counts, and a list that was only
// counted is no list to write back: putting its holder keeps the stored links.
TEST_F(LinkGraphTest, CountsSkipRemovedTargetsAndACountedListKeepsItsLinks) {
    await(contacts().remove(2));
    Contact ana = *await(contacts().get(1));
    // Taken through the contact on purpose: a group read from its own box would have its lists
    // loaded.
    Group friends = ana.groups.targets()[1];
    EXPECT_EQ(friends.contacts.count(), 1);
    // Only the number of links is known here, so there is no list to add to, and the call throws
    // rather than start one that would lose the stored links.
    EXPECT_THROW(friends.contacts.add(3), std::logic_error);

    friends.title = QStringLiteral("close friends");
    // Both of its lists are merely counted at this point, so this put changes the title alone.
    await(groups().put(friends));
    const Group back = *await(groups().get(10));
    EXPECT_EQ(back.title, "close friends");
    EXPECT_EQ(names(back.contacts.targets()), QStringList{"ana"});
    EXPECT_EQ(back.subgroups.count(), 2);

    // Replacing loads the list with what is given.
    friends.contacts.replace({3});
    await(groups().put(friends));
    EXPECT_EQ(names(await(groups().get(10))->contacts.targets()), QStringList{"cy"});
}

TEST_F(LinkGraphTest, BatchReadsGiveWhatReadingRowByRowGives) {
    QList<Contact> many;
    // Odd ids link {10, 30} and even ones {20, 30}, so contact 101 gets 10 and contact 100 gets
    // 20. Many rows share a target, and neighbouring rows differ, which would show links handed to
    // the wrong row.
    for (qint64 id = 100; id < 160; ++id) many << Contact{id, QStringLiteral("c%1").arg(id), {id % 2 ? 10 : 20, 30}};
    await(contacts().putMany(many));
    const QList<Contact> all = await(contacts().getAll());
    // The 60 contacts put here and the three from SetUp.
    ASSERT_EQ(all.size(), 63);
    for (const Contact& c : all) {
        const Contact one = *await(contacts().get(c.contactId));
        EXPECT_EQ(one.groups.targetIds(), c.groups.targetIds());
        // Fatal on a mismatch, because the loop below indexes both lists by the size of one.
        ASSERT_EQ(one.groups.targets().size(), c.groups.targets().size());
        for (qsizetype i = 0; i < one.groups.targets().size(); ++i) {
            EXPECT_EQ(one.groups.targets()[i].title, c.groups.targets()[i].title);
            EXPECT_EQ(one.groups.targets()[i].contacts.count(), c.groups.targets()[i].contacts.count());
        }
    }
}

// How many statements a read runs does not grow with the rows it reads: one
// for the rows, one for each link, one for each link of the targets.
TEST(LinkGraphStatements, AReadRunsOneQueryPerLinkWhateverTheNumberOfRows) {
    QTemporaryDir dir;
    Connection connection(dir.filePath(QStringLiteral("data.db")));
    int statements = 0;
    // SQLite calls back as a statement starts to run and passes the counter's address as the
    // second argument.
    sqlite3_trace_v2(
        connection.handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* counter, void*, void*) {
            ++*static_cast<int*>(counter);
            return 0;
        },
        &statements);
    const auto countRead = [&](int rows) {
        connection.exec("BEGIN");
        Transaction tx(connection, true);
        // Clears the contacts of an earlier call, so the number of rows read depends on this
        // call's argument alone.
        tx.removeAll(contactSchema().spec());
        Group group{1, "g", {}, {}};
        tx.put(groupSchema(), group);
        for (qint64 id = 1; id <= rows; ++id) {
            Contact c{id, QStringLiteral("c"), {1}};
            tx.put(contactSchema(), c);
        }
        // Reset after the puts, so that their statements are left out of the count.
        statements = 0;
        const QList<Contact> read = tx.find(contactSchema());
        EXPECT_EQ(read.size(), rows);
        // The contacts link the group, but that adds nothing to the group's own contacts: the two
        // links are stored apart, and the group was put with none.
        EXPECT_EQ(read.last().groups.targets().first().contacts.count(), 0);
        // Copied before the COMMIT, which is a statement too.
        const int run = statements;
        connection.exec("COMMIT");
        return run;
    };
    const int few = countRead(3);
    EXPECT_EQ(few, 4);  // the contacts, their groups, the groups' sub-groups and contacts counted
    // Compared with the count for 3 rows: 400 contacts must still take 4 statements.
    EXPECT_EQ(countRead(400), few);
}

struct Moment {
    qint64 id = 0;
    common::DateTime at;
    std::optional<common::DateTime> maybe;
    QList<qint64> ids;
    std::optional<QList<qint64>> maybeIds;
};

// The order of the properties matters to the tests below: it is the order of the values in a raw
// row, so `at` is values[0].
const EntitySchema<Moment>& momentSchema() {
    static const EntitySchema<Moment> schema(
        QStringLiteral("Moment"), QStringLiteral("id"), &Moment::id, IdAssignment::Store,
        {property(QStringLiteral("at"), &Moment::at), property(QStringLiteral("maybe"), &Moment::maybe),
         property(QStringLiteral("ids"), &Moment::ids), property(QStringLiteral("maybeIds"), &Moment::maybeIds)});
    return schema;
}

TEST(StoreValues, DateTimesAreWholeMillisecondsReadBackAsLocalTime) {
    // Set before the cases are built, since the local one depends on it: 9:00 on 1 July 2024 in
    // this zone is 06:00 UTC.
    testing_support::TimeZoneScope zone("Europe/Bucharest");
    QTemporaryDir dir;
    auto db = await(Store::open(dir.filePath(QStringLiteral("obx-values"))));
    Box<Moment> moments(db, momentSchema());
    using common::DateTime;
    // Times are rounded down, not towards zero: -500 microseconds become -1 ms, not 0, and 120 ms
    // with 999 microseconds become 120.
    const struct {
        const char* what;
        DateTime at;
        qint64 storedMs;
    } cases[] = {
        {"half a millisecond before the epoch", DateTime::fromMicrosecondsSinceEpoch(-500, true), -1},
        {"microseconds are dropped", DateTime::utc(2024, 3, 5, 10, 0, 0, 120, 999), 1709632800120},
        {"a local time", DateTime::local(2024, 7, 1, 9), 1719813600000},
        {"the epoch", DateTime(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 id = await(moments.put(Moment{0, c.at, c.at, {}, {}}));
        const Moment back = *await(moments.get(id));
        // The kind of date-time is not stored: one put as UTC comes back as the same instant in
        // local time.
        EXPECT_EQ(back.at, DateTime::fromMillisecondsSinceEpoch(c.storedMs, false));
        EXPECT_FALSE(back.at.isUtc());
        EXPECT_EQ(back.maybe, back.at);
        // Reads the row without turning it into a Moment, to check the stored number itself.
        const Row row = *await(db->read([id](Transaction& tx) { return tx.getRow(momentSchema().spec(), id); }));
        EXPECT_EQ(std::get<qint64>(row.values[0]), c.storedMs);
    }
    // Unset, a plain date-time reads as the epoch in local time; an optional one as none.
    const qint64 id = await(db->write([](Transaction& tx) {
        // Four unset values written past the Moment type, a row that putting a Moment would not
        // give for the plain fields.
        return tx.putRow(momentSchema().spec(), 0, {Value{}, Value{}, Value{}, Value{}});
    }));
    const Moment empty = *await(moments.get(id));
    EXPECT_EQ(empty.at, DateTime::fromMillisecondsSinceEpoch(0, false));
    EXPECT_FALSE(empty.maybe);
    EXPECT_EQ(empty.ids, QList<qint64>());
    EXPECT_FALSE(empty.maybeIds);
}

TEST(StoreValues, AListOfIntegersKeepsItsOrderAndAnEmptyListIsNotNone) {
    QTemporaryDir dir;
    auto db = await(Store::open(dir.filePath(QStringLiteral("obx-lists"))));
    Box<Moment> moments(db, momentSchema());
    // The first list repeats 3 and holds a number beyond 32 bits; order, repeats and size must all
    // survive.
    const struct {
        const char* what;
        QList<qint64> ids;
        std::optional<QList<qint64>> maybeIds;
    } cases[] = {
        {"values in order", {3, -7, 3, 9000000000}, QList<qint64>{5, 1}},
        {"empty lists", {}, QList<qint64>{}},
        {"none", {42}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 id = await(moments.put(Moment{0, {}, {}, c.ids, c.maybeIds}));
        const Moment back = *await(moments.get(id));
        EXPECT_EQ(back.ids, c.ids);
        EXPECT_EQ(back.maybeIds, c.maybeIds);
    }
    // Reopened, the rows are the same.
    db.reset();
    db = await(Store::open(dir.filePath(QStringLiteral("obx-lists"))));
    const QList<Moment> all = await(Box<Moment>(db, momentSchema()).getAll());
    ASSERT_EQ(all.size(), 3);
    // The indexes follow the order in which the cases were put.
    EXPECT_EQ(all[0].ids, (QList<qint64>{3, -7, 3, 9000000000}));
    // A list that is set but empty must not turn into none, which the next row holds.
    EXPECT_EQ(all[1].maybeIds, QList<qint64>{});
    EXPECT_FALSE(all[2].maybeIds);
}

}  // namespace
