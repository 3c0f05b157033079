/*
 * Checks that declared indexes are made, follow the rows as they are replaced, and are used by
 * SQLite's planner. The tests write and read through a Box; for the plan they open a second
 * connection to the same file and explain the SQL built by the store's own functions. Two schemas
 * of one box, with and without an index, show what the index changes.
 */
#include <chrono>

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

#include "connection.h"
#include "query_sql.h"
#include "store/box.h"
#include "store/store_error.h"
#include "testing/await.h"

using namespace store;
using testing_support::await;

namespace {

struct Message {
    qint64 id = 0;
    qint64 conversationId = 0;
    qint64 createdAt = 0;
    QString text;
};

// Shared by both schemas, so that they differ in nothing but the index.
QList<Property<Message>> messageProperties() {
    return {property(QStringLiteral("conversationId"), &Message::conversationId),
            property(QStringLiteral("createdAt"), &Message::createdAt),
            property(QStringLiteral("text"), &Message::text)};
}

const EntitySchema<Message>& indexedSchema() {
    // The conversation comes first and the time second: for one conversation the index entries
    // then lie in time order, which is what conversationByTime() asks for.
    static const EntitySchema<Message> schema(QStringLiteral("Message"), QStringLiteral("id"), &Message::id,
                                              IdAssignment::Store, messageProperties(),
                                              {Index{{QStringLiteral("conversationId"), QStringLiteral("createdAt")}}});
    return schema;
}

// Has the same box name and properties as indexedSchema(), so a store written with one can be
// opened with the other.
const EntitySchema<Message>& plainSchema() {
    static const EntitySchema<Message> schema(QStringLiteral("Message"), QStringLiteral("id"), &Message::id,
                                              IdAssignment::Store, messageProperties());
    return schema;
}

constexpr int kMessages = 100'000;
constexpr int kConversations = 500;
// Writing them takes seconds, and in the sanitizer build, which records the
// stack of every allocation, it can take minutes on a busy machine; only a
// write that hangs runs into this.
constexpr auto kBulkWriteDeadline = std::chrono::minutes(5);

// Messages spread over the conversations, their times out of order; made once.
const QList<Message>& messages() {
    static const QList<Message> out = [] {
        QList<Message> list;
        list.reserve(kMessages);
        // 7919 shares no factor with 100,000, so every message gets a different time. Conversation
        // 42 holds messages 42, 542, 1042 and so on, with times 32598, 92098, 51598, which are not
        // in order of writing. The largest product, about 792 million, fits in an int.
        for (int i = 0; i < kMessages; ++i)
            list << Message{0, i % kConversations, qint64((i * 7919) % kMessages), QStringLiteral("message %1").arg(i)};
        return list;
    }();
    return out;
}

Query conversationByTime(qint64 conversation) {
    return Query().where(Condition::equal(QStringLiteral("conversationId"), conversation)).orderBy("createdAt");
}

// What SQLite plans for the store's own SQL of `query`, asked on a second
// connection to the store's file.
QStringList queryPlan(const QString& directory, const TableSpec& spec, const Query& query) {
    Connection connection(QDir(directory).filePath(QLatin1String(Store::kFileName)));
    const Clause clause = buildClause(spec, query);
    StatementUse explain(connection.statement("EXPLAIN QUERY PLAN " + selectRowsSql(connection.table(spec), clause)));
    // Binds the values as the store would, from parameter 1 on.
    for (qsizetype i = 0; i < clause.binds.size(); ++i) explain->bind(int(i + 1), clause.binds[i]);
    // Column 3 of EXPLAIN QUERY PLAN is the readable detail, such as which index a step uses.
    QStringList details;
    while (explain->step()) details << std::get<QString>(explain->column(3, ColumnType::Text));
    return details;
}

class IndexTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString directory(const char* name) const { return m_dir.filePath(QLatin1String(name)); }

    QTemporaryDir m_dir;
};

TEST_F(IndexTest, TheConversationByTimeQueryOverAHundredThousandMessagesUsesTheDeclaredIndex) {
    // The same messages are written to two stores, and the one without the index shows that the
    // plan checks can tell the difference.
    const struct {
        const char* name;
        const EntitySchema<Message>& schema;
        bool indexed;
    } cases[] = {{"obx-indexed", indexedSchema(), true}, {"obx-plain", plainSchema(), false}};
    for (const auto& c : cases) {
        auto db = await(Store::open(directory(c.name)));
        Box<Message> box(db, c.schema);
        await(box.putMany(messages()), kBulkWriteDeadline);
        ASSERT_EQ(await(box.count()), kMessages) << c.name;

        const QString plan = queryPlan(directory(c.name), c.schema.spec(), conversationByTime(42)).join(u'\n');
        // SQLite uses the second wording when the index alone holds all the columns it needs;
        // either one counts as using the index.
        const bool usesIndex = plan.contains(QStringLiteral("USING INDEX Message_conversationId_createdAt")) ||
                               plan.contains(QStringLiteral("USING COVERING INDEX Message_conversationId_createdAt"));
        EXPECT_EQ(usesIndex, c.indexed) << c.name << ": " << plan.toStdString();
        // With the index the rows come out in time order; without it SQLite sorts them.
        EXPECT_EQ(plan.contains(QStringLiteral("TEMP B-TREE")), !c.indexed) << c.name << ": " << plan.toStdString();

        const QList<Message> found = await(box.find(conversationByTime(42)));
        // 100,000 messages over 500 conversations make 200 for each.
        ASSERT_EQ(found.size(), kMessages / kConversations) << c.name;
        for (qsizetype i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].conversationId, 42);
            // The comparison can be strict because no two messages have the same time.
            if (i > 0) EXPECT_LT(found[i - 1].createdAt, found[i].createdAt) << c.name;
        }
    }
}

// A put of a stored row rewrites it whole, whether it keeps the values its
// index holds or changes them, and the index finds it by its new values only;
// a put with an id not stored yet adds the row.
TEST_F(IndexTest, APutWithAnIdReplacesTheRowAndItsIndexedValues) {
    const struct {
        const char* name;
        Message put;
    } cases[] = {
        {"same indexed values", Message{2, 7, 20, QStringLiteral("edited")}},
        {"new conversation", Message{2, 8, 20, QStringLiteral("moved")}},
        {"new time", Message{2, 7, 5, QStringLiteral("earlier")}},
        {"id not stored", Message{50, 7, 30, QStringLiteral("added")}},
    };
    for (const auto& c : cases) {
        auto db = await(Store::open(directory(c.name)));
        Box<Message> box(db, indexedSchema());
        // In a new folder these rows get ids 1 and 2, so a case that puts id 2 replaces "second",
        // while id 50 is still free.
        await(box.putMany({Message{0, 7, 10, QStringLiteral("first")}, Message{0, 7, 20, QStringLiteral("second")}}));

        EXPECT_EQ(await(box.put(c.put)), c.put.id) << c.name;
        const auto back = await(box.get(c.put.id));
        ASSERT_TRUE(back) << c.name;
        EXPECT_EQ(back->conversationId, c.put.conversationId) << c.name;
        EXPECT_EQ(back->createdAt, c.put.createdAt) << c.name;
        EXPECT_EQ(back->text, c.put.text) << c.name;

        // The ids expected in conversation 7, by time. Row 1 stays at time 10 and row 2 starts at
        // 20. Row 50 at time 30 comes last, a move to conversation 8 leaves only row 1, and a new
        // time of 5 puts row 2 before row 1. An old index entry left behind would show up as an
        // extra or misplaced id.
        QList<qint64> expected{1, 2};
        if (c.put.id == 50) expected = {1, 2, 50};
        if (c.put.conversationId != 7) expected = {1};
        if (c.put.createdAt < 10) expected = {2, 1};
        QList<qint64> inSeven;
        for (const Message& m : await(box.find(conversationByTime(7)))) inSeven << m.id;
        EXPECT_EQ(inSeven, expected) << c.name;
        EXPECT_EQ(await(box.count()), c.put.id == 50 ? 3 : 2) << c.name;
    }
}

TEST_F(IndexTest, AnIndexIsMadeWithTheTableAndFoundAgainWhenAStoreThatHadNoneIsOpenedWithOne) {
    const QString dir = directory("obx-later");
    {
        // The inner scope lets go of this store before the folder is opened again with the other
        // schema.
        auto db = await(Store::open(dir));
        await(Box<Message>(db, plainSchema()).put(Message{0, 1, 10, QStringLiteral("before")}));
    }
    EXPECT_FALSE(queryPlan(dir, plainSchema().spec(), conversationByTime(1)).join(u'\n').contains("INDEX"));

    auto db = await(Store::open(dir));
    Box<Message> box(db, indexedSchema());
    // The row written before the index was declared must still be there.
    EXPECT_EQ(await(box.count()), 1);
    EXPECT_TRUE(
        queryPlan(dir, indexedSchema().spec(), conversationByTime(1)).join(u'\n').contains("Message_conversationId"));
}

TEST_F(IndexTest, AnIndexOnAPropertyTheBoxLacksFailsOnFirstUse) {
    struct Thing {
        qint64 id = 0;
        QString name;
    };
    // The first case mixes a known property with an unknown one, so a check of the first name
    // alone would not be enough.
    const struct {
        const char* name;
        QList<QString> properties;
    } cases[] = {{"unknown property", {QStringLiteral("name"), QStringLiteral("missing")}}, {"no properties", {}}};
    for (const auto& c : cases) {
        // Building the schema and opening the store are outside the EXPECT_THROW, so the error has
        // to come from the put, the first use of the box.
        const EntitySchema<Thing> schema(QStringLiteral("Thing"), QStringLiteral("id"), &Thing::id, IdAssignment::Store,
                                         {property(QStringLiteral("name"), &Thing::name)}, {Index{c.properties}});
        auto db = await(Store::open(directory("obx-broken")));
        EXPECT_THROW(await(Box<Thing>(db, schema).put(Thing{0, QStringLiteral("x")})), StoreError) << c.name;
    }
}

}  // namespace
