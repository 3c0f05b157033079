#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "squad_data/local/squad_local_sources.h"
#include "store/box.h"
#include "testing/await.h"

using namespace squad_data;
using testing_support::await;
using testing_support::flushEvents;
using testing_support::processEventsUntil;

namespace {

class SquadStoreTest : public ::testing::Test {
protected:
    std::shared_ptr<store::Store> open() { return await(store::Store::open(dir.filePath("obx-squad"))); }

    QTemporaryDir dir;
};

// Puts `record` three times: with the id 0, then with an id not stored yet,
// then with 0 again; gives the ids the record held after each put.
template <class T>
QList<qint64> idsOfPuts(const std::shared_ptr<store::Store>& db, const store::EntitySchema<T>& schema, T record) {
    store::Box<T> box(db, schema);
    QList<qint64> ids;
    for (qint64 given : {qint64(0), qint64(500), qint64(0)}) {
        T put = record;
        schema.setId(put, given);
        ids << await(db->write([&](store::Transaction& tx) {
            tx.put(schema, put);
            return schema.idOf(put);  // what the put wrote back
        }));
        EXPECT_TRUE(await(box.get(ids.last())).has_value());
    }
    return ids;
}

}  // namespace

TEST_F(SquadStoreTest, ARecordPutWithoutAnIdGetsTheNextOneAndOneWithANewIdKeepsIt) {
    auto db = open();
    const QList<qint64> expected{1, 500, 501};
    EXPECT_EQ(idsOfPuts(db, agentBoxSchema(), AgentBox{.agentId = "a"}), expected);
    EXPECT_EQ(idsOfPuts(db, aiModelBoxSchema(), AiModelBox{.modelId = "m"}), expected);
    EXPECT_EQ(idsOfPuts(db, providerBoxSchema(), ProviderBox{.providerKey = "p"}), expected);
    EXPECT_EQ(idsOfPuts(db, threadBoxSchema(), ThreadBox{.threadId = "t"}), expected);
}

TEST_F(SquadStoreTest, UnsetFieldsReadBackUnsetAndEmptyTextsStayEmpty) {
    auto db = open();
    store::Box<AgentBox> agents(db, agentBoxSchema());
    const AgentBox bare;
    const AgentBox full{0, "", "Scout", "", "be brief", "https://a.test/s.png", "gpt", "crm", 0, false, "voice"};
    const qint64 bareId = await(agents.put(bare));
    const qint64 fullId = await(agents.put(full));

    AgentBox bareBack = *await(agents.get(bareId));
    EXPECT_FALSE(bareBack.skillCount.has_value());
    EXPECT_FALSE(bareBack.voiceEnabled.has_value());
    EXPECT_FALSE(bareBack.agentId.has_value());
    EXPECT_FALSE(bareBack.kind.has_value());
    bareBack.dbId = 0;
    EXPECT_EQ(bareBack, bare);

    AgentBox fullBack = *await(agents.get(fullId));
    fullBack.dbId = 0;
    EXPECT_EQ(fullBack, full);  // 0, false and "" are values, not absence

    // Plain fields whose column holds nothing read as their empty value.
    const auto [provider, thread] = await(db->write([](store::Transaction& tx) {
        const qint64 p =
            tx.putRow(providerBoxSchema().spec(), 0, {QStringLiteral("k"), store::Value{}, store::Value{}});
        const qint64 t = tx.putRow(
            threadBoxSchema().spec(), 0,
            {QStringLiteral("t"), store::Value{}, store::Value{}, store::Value{}, store::Value{}, store::Value{}});
        return std::pair(tx.get(providerBoxSchema(), p), tx.get(threadBoxSchema(), t));
    }));
    ASSERT_TRUE(provider && thread);
    EXPECT_FALSE(provider->defaultValue);
    EXPECT_FALSE(provider->label.has_value());
    EXPECT_EQ(thread->messages, 0);
}

TEST_F(SquadStoreTest, AModelTakenOutOfItsProviderStaysStored) {
    auto db = open();
    store::Box<AiModelBox> models(db, aiModelBoxSchema());
    store::Box<ProviderBox> providers(db, providerBoxSchema());
    const qint64 small = await(models.put({0, "small", "Small"}));
    const qint64 large = await(models.put({0, "large", "Large"}));
    ProviderBox provider{0, "acme", "Acme", true, {small, large}};
    const qint64 id = await(providers.put(provider));

    ProviderBox back = *await(providers.get(id));
    ASSERT_EQ(back.models.targets().size(), 2);
    EXPECT_EQ(back.models.targets()[1].label, "Large");
    back.models.remove(small);
    await(providers.put(back));

    EXPECT_EQ(await(providers.get(id))->models.targetIds(), QList<qint64>{large});
    EXPECT_EQ(await(models.count()), 2);
}

TEST_F(SquadStoreTest, AThreadListEntryReadsItsThreadAndIsFoundByIt) {
    auto db = open();
    store::Box<ThreadBox> threads(db, threadBoxSchema());
    store::Box<ThreadsListBox> entries(db, threadsListBoxSchema());
    const qint64 thread = await(threads.put({0, "th-1", "ag-1", "Scout", "Plan", "2026-01-05", 4}));
    ThreadsListBox entry{0, 2, 7, {}};
    EXPECT_EQ(entry.thread.targetId, 0);  // a new entry starts without a thread
    entry.thread.targetId = thread;
    await(entries.put(entry));
    await(entries.put(ThreadsListBox{0, 2, 8, {}}));

    const auto found =
        await(entries.find(store::Query().where(store::Condition::equal(QStringLiteral("threadId"), thread))));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].order, 7);
    ASSERT_TRUE(found[0].thread.target);
    EXPECT_EQ(found[0].thread.target->title, "Plan");
    EXPECT_EQ(
        await(entries.findFirst(store::Query().where(store::Condition::equal("order", qint64(8)))))->thread.target,
        std::nullopt);
}

TEST_F(SquadStoreTest, ReopeningTheFolderFindsEveryRecordWrittenBefore) {
    {
        auto db = open();
        await(db->write([](store::Transaction& tx) {
            AiModelBox model{0, "m", "M"};
            const qint64 modelId = tx.put(aiModelBoxSchema(), model);
            ProviderBox provider{0, "acme", std::nullopt, false, {modelId}};
            tx.put(providerBoxSchema(), provider);
            AgentBox agent{.agentId = "ag-1", .skillCount = 3};
            tx.put(agentBoxSchema(), agent);
            ThreadBox thread{.threadId = "th"};
            ThreadsListBox entry{0, 1, 1, {tx.put(threadBoxSchema(), thread), std::nullopt}};
            tx.put(threadsListBoxSchema(), entry);
        }));
    }
    auto db = open();
    const auto provider = await(store::Box<ProviderBox>(db, providerBoxSchema()).findFirst());
    ASSERT_TRUE(provider);
    EXPECT_EQ(provider->models.targets().value(0).modelId, "m");
    EXPECT_EQ(await(store::Box<AgentBox>(db, agentBoxSchema()).findFirst())->skillCount, 3);
    EXPECT_EQ(await(store::Box<ThreadsListBox>(db, threadsListBoxSchema()).findFirst())->thread.target->threadId, "th");
}

TEST_F(SquadStoreTest, ClearingEmptiesTheFiveBoxesAtOnceAndWatchersSeeOneEmptyList) {
    auto db = open();
    await(db->write([](store::Transaction& tx) {
        for (int i = 0; i < 3; ++i) {
            AgentBox agent{.agentId = QString::number(i)};
            tx.put(agentBoxSchema(), agent);
        }
        AiModelBox model{0, "m", "M"};
        ProviderBox provider{0, "acme", std::nullopt, false, {tx.put(aiModelBoxSchema(), model)}};
        tx.put(providerBoxSchema(), provider);
        ThreadBox thread{.threadId = "th"};
        ThreadsListBox entry{0, 1, 1, {tx.put(threadBoxSchema(), thread), std::nullopt}};
        tx.put(threadsListBoxSchema(), entry);
    }));
    AgentsLocalSourceImpl agents(db);
    QList<qsizetype> seen;
    auto subscription = agents.streamAgents().listen([&](const QList<AgentBox>& list) { seen << list.size(); });
    ASSERT_TRUE(processEventsUntil([&] { return seen == QList<qsizetype>{3}; }));

    await(clearSquadStore(db));
    ASSERT_TRUE(processEventsUntil([&] { return seen.size() == 2; }));
    flushEvents();
    EXPECT_EQ(seen, (QList<qsizetype>{3, 0}));
    const auto counts = await(db->read([](store::Transaction& tx) {
        return QList<qint64>{tx.count(agentBoxSchema().spec()), tx.count(aiModelBoxSchema().spec()),
                             tx.count(providerBoxSchema().spec()), tx.count(threadBoxSchema().spec()),
                             tx.count(threadsListBoxSchema().spec())};
    }));
    EXPECT_EQ(counts, (QList<qint64>{0, 0, 0, 0, 0}));

    // The store stays open.
    await(agents.syncAgents({AgentBox{.agentId = "after"}}));
    ASSERT_TRUE(processEventsUntil([&] { return seen.size() == 3; }));
    EXPECT_EQ(seen.last(), 1);
}
