/*
 * Tests to-one and to-many links from chats to people, and from people to teams, by writing
 * holders through boxes and reading them back. Writers name targets by id and readers get the rows
 * filled in, one level deep, with removed or absent targets left out. The fixture puts four people
 * and keeps their assigned ids by name, so that the tests can link them without fixed numbers.
 * Link rows on disk are checked apart from what a read shows, since the two can differ.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

#include "connection.h"

#include "store/box.h"
#include "store/links.h"
#include "testing/await.h"

using namespace store;
using testing_support::await;

namespace {

struct Team {
    qint64 id = 0;
    QString name;
    // Lets a test compare a resolved target with an expected row in one step.
    bool operator==(const Team&) const = default;
};

const EntitySchema<Team>& teamSchema() {
    static const EntitySchema<Team> schema(QStringLiteral("Team"), QStringLiteral("id"), &Team::id, IdAssignment::Store,
                                           {property(QStringLiteral("name"), &Team::name)});
    return schema;
}

struct Person {
    qint64 id = 0;
    QString name;
    // Holds the target's id and, once read, the target itself. The tests write a link by setting
    // the id and leaving the target empty.
    ToOne<Team> team;
    bool operator==(const Person&) const = default;
};

const EntitySchema<Person>& personSchema() {
    // The to-one link stands among the properties, as it is a column of the row. teamSchema() can
    // be called right here, because teams link nothing back and no cycle arises.
    static const EntitySchema<Person> schema(
        QStringLiteral("Person"), QStringLiteral("id"), &Person::id, IdAssignment::Store,
        {property(QStringLiteral("name"), &Person::name), toOne(QStringLiteral("team"), &Person::team, teamSchema())});
    return schema;
}

// Chats have fixed ids, so that a removed chat's id can be put again.
struct Chat {
    qint64 id = 0;
    QString title;
    ToOne<Person> owner;
    ToMany<Person> members;
};

const EntitySchema<Chat>& chatSchema() {
    // The owner is a property with a column of its own, while the members go in the separate list
    // of to-many links and are stored in the "Chat.members" table.
    static const EntitySchema<Chat> schema(
        QStringLiteral("Chat"), QStringLiteral("id"), &Chat::id, IdAssignment::Fixed,
        {property(QStringLiteral("title"), &Chat::title), toOne(QStringLiteral("owner"), &Chat::owner, personSchema())},
        {}, {toMany(QStringLiteral("members"), &Chat::members, personSchema())});
    return schema;
}

QStringList names(const QList<Person>& people) {
    QStringList out;
    for (const Person& p : people) out << p.name;
    return out;
}

class LinksTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_store = await(Store::open(m_dir.filePath(QStringLiteral("obx-links"))));
        // An id of 0 leaves the choice to the store, so the ids are taken from what put returns.
        for (const char* name : {"ann", "bob", "cy", "dee"})
            m_ids[QLatin1String(name)] = await(people().put(Person{0, QLatin1String(name), {}}));
    }
    Box<Person> people() { return Box<Person>(m_store, personSchema()); }
    Box<Chat> chats() { return Box<Chat>(m_store, chatSchema()); }
    // A name that was not put gives 0, which a to-one link takes as no link, so a misspelt name
    // does not fail by itself.
    qint64 id(const char* name) const { return m_ids.value(QLatin1String(name)); }
    // The rows of the chats' member link table, counted on a second connection.
    qint64 memberLinkRows() const {
        // Sees what has been committed to the file, so the writes to be counted must have been
        // awaited first.
        Connection connection(QDir(m_store->directory()).filePath(QLatin1String(Store::kFileName)));
        StatementUse count(connection.statement(R"(SELECT COUNT(*) FROM "Chat.members")"));
        count->step();
        return count->columnInt(0);
    }
    Chat read(qint64 chatId) {
        auto chat = await(chats().get(chatId));
        // Not a fatal assertion, as those need a function returning void. A missing chat is
        // reported and an empty one handed back.
        EXPECT_TRUE(chat.has_value());
        return chat.value_or(Chat{});
    }

    // Outlives m_store, being declared first, so the folder is removed after the fixture has let
    // go of the store.
    QTemporaryDir m_dir;
    std::shared_ptr<Store> m_store;
    QHash<QString, qint64> m_ids;
};

TEST_F(LinksTest, AToOneLinkIsResolvedOnReadAndReadsAsNoneWhenItsTargetIsAbsentOrRemoved) {
    // No person has the id 999. Such a link can be put without an error and reads like no link at
    // all.
    const struct {
        const char* name;
        qint64 ownerId;
        std::optional<QString> owner;
    } cases[] = {
        {"linked", id("ann"), QStringLiteral("ann")},
        {"no link", 0, std::nullopt},
        {"never stored", 999, std::nullopt},
    };
    qint64 chatId = 1;
    for (const auto& c : cases) {
        await(chats().put(Chat{chatId, QLatin1String(c.name), {c.ownerId, {}}, {}}));
        // The id moves on after the read, so the cases leave chats 1, 2 and 3 behind; the checks
        // below count on chat 1 being the one linked to ann.
        const Chat back = read(chatId++);
        // For a missing target the id reads as 0 too, not as the 999 that was put.
        EXPECT_EQ(back.owner.targetId, c.owner ? c.ownerId : 0) << c.name;
        EXPECT_EQ(back.owner.target ? std::optional(back.owner.target->name) : std::nullopt, c.owner) << c.name;
    }

    // The target id is a column: queries select by it.
    const auto owned = await(chats().find(Query().where(Condition::equal("owner", id("ann")))));
    ASSERT_EQ(owned.size(), 1);
    EXPECT_EQ(owned[0].owner.target->name, QStringLiteral("ann"));

    await(people().remove(id("ann")));
    // Chat 1 has not been put again: the link drops out because its target is gone.
    const Chat orphan = read(1);
    EXPECT_EQ(orphan.owner.targetId, 0);
    EXPECT_EQ(orphan.owner.target, std::nullopt);
}

TEST_F(LinksTest, LinkedTargetsAreReadOneLevelDeep) {
    const qint64 team = await(Box<Team>(m_store, teamSchema()).put(Team{0, QStringLiteral("core")}));
    Person ann = *await(people().get(id("ann")));
    ann.team.targetId = team;
    await(people().put(ann));
    // Read from her own box, ann is the first level, so her team is resolved.
    EXPECT_EQ(await(people().get(id("ann")))->team.target, (Team{team, QStringLiteral("core")}));

    await(chats().put(Chat{1, QStringLiteral("one"), {id("ann"), {}}, {id("ann")}}));
    const Chat chat = read(1);
    // The chat's owner and members come with their own links' ids, unresolved.
    for (const Person& p : {*chat.owner.target, chat.members.targets().value(0)}) {
        EXPECT_EQ(p.name, QStringLiteral("ann"));
        EXPECT_EQ(p.team.targetId, team);
        EXPECT_EQ(p.team.target, std::nullopt);
    }
}

TEST_F(LinksTest, AToManyLinkKeepsItsOrderThroughAddRemoveAndReplace) {
    // ann is named twice; the first place counts, which leaves cy, ann, bob.
    Chat chat{1, QStringLiteral("team"), {}, {id("cy"), id("ann"), id("bob"), id("ann")}};
    await(chats().put(chat));
    Chat back = read(1);
    EXPECT_EQ(back.members.targetIds(), (QList<qint64>{id("cy"), id("ann"), id("bob")}));
    EXPECT_EQ(names(back.members.targets()), (QStringList{"cy", "ann", "bob"}));

    // The steps build on one another: each edits the list the one before it left, so their order
    // matters.
    const struct {
        const char* name;
        std::function<void(ToMany<Person>&)> edit;
        QStringList members;
    } steps[] = {
        {"add at the end, a linked one stays in place",
         [&](ToMany<Person>& m) {
             // dee goes to the end, while cy, already first, is neither moved nor added twice.
             m.add(id("dee"));
             m.add(id("cy"));
         },
         {"cy", "ann", "bob", "dee"}},
        {"remove", [&](ToMany<Person>& m) { m.remove(id("ann")); }, {"cy", "bob", "dee"}},
        {"replace",
         [&](ToMany<Person>& m) {
             m.replace({id("dee"), id("ann")});
         },
         {"dee", "ann"}},
        {"replace with nothing", [&](ToMany<Person>& m) { m.replace({}); }, {}},
    };
    for (const auto& step : steps) {
        step.edit(back.members);
        await(chats().put(back));
        // Reads again so that the next edit starts from the stored list, not from the one edited
        // in memory.
        back = read(1);
        EXPECT_EQ(names(back.members.targets()), step.members) << step.name;
        // The ids must agree in number with the targets, so no id is left without its row.
        EXPECT_EQ(back.members.targetIds().size(), step.members.size()) << step.name;
    }
}

TEST_F(LinksTest, RemovedTargetsDropOutAndARemovedHolderTakesItsLinksAlong) {
    // bob is in both chats, first in one and in the middle of the other, so his removal has to
    // leave the order of the rest alone.
    await(chats().putMany({Chat{1, QStringLiteral("a"), {}, {id("ann"), id("bob"), id("cy")}},
                           Chat{2, QStringLiteral("b"), {}, {id("bob"), id("dee")}}}));
    await(people().remove(id("bob")));
    const QList<Chat> all = await(chats().getAll());
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(names(all[0].members.targets()), (QStringList{"ann", "cy"}));
    EXPECT_EQ(all[0].members.targetIds(), (QList<qint64>{id("ann"), id("cy")}));
    EXPECT_EQ(names(all[1].members.targets()), QStringList{"dee"});

    // A removed chat's link rows go with it, whether removed by id or all at once.
    const struct {
        const char* name;
        std::function<void()> removeChats;
        qint64 rowsLeft;
    } removals[] = {{"by id", [&] { await(chats().remove(1)); }, 2}, {"all", [&] { await(chats().removeAll()); }, 0}};
    for (const auto& r : removals) {
        // Restores chat 1 for each round. In the second round that makes two rows for it and two
        // for chat 2, four in all for removeAll to clear.
        await(chats().put(Chat{1, QStringLiteral("a"), {}, {id("ann"), id("cy")}}));
        r.removeChats();
        // Chat 2 keeps its two rows (bob's drops out on read, not on disk).
        EXPECT_EQ(memberLinkRows(), r.rowsLeft) << r.name;
    }
}

}  // namespace
