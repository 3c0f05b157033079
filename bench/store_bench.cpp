// The object store beside raw SQLite on the same file system: 10,000 puts in
// one transaction, 10,000 gets by id, a query over 10,000 rows, the time
// from a commit to the watch delivering it, and the messages of one
// conversation by time out of 100,000, with and without the box's index.
#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "store/box.h"
#include "store/store.h"
#include "testing/await.h"
#include "testing/benchmark_main.h"

namespace {

constexpr int kRows = 10'000;

struct Row {
    qint64 id = 0;
    QString title;
    qint64 n = 0;
};

const store::EntitySchema<Row>& rowSchema() {
    static const store::EntitySchema<Row> schema(
        QStringLiteral("Row"), QStringLiteral("id"), &Row::id, store::IdAssignment::Store,
        {store::property(QStringLiteral("title"), &Row::title), store::property(QStringLiteral("n"), &Row::n)});
    return schema;
}

QList<Row> rows() {
    QList<Row> out;
    out.reserve(kRows);
    for (int i = 0; i < kRows; ++i) out.append(Row{0, QStringLiteral("row %1").arg(i), i});
    return out;
}

using testing_support::await;

// ---- the object store ---------------------------------------------------------

struct StoreFixture {
    QTemporaryDir dir;
    std::shared_ptr<store::Store> db = await(store::Store::open(dir.path()));
    store::Box<Row> box{db, rowSchema()};
};

void BM_StorePutMany(benchmark::State& state) {
    const auto data = rows();
    for (auto _ : state) {
        state.PauseTiming();
        StoreFixture f;
        state.ResumeTiming();
        benchmark::DoNotOptimize(await(f.box.putMany(data)));
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_StoreGetById(benchmark::State& state) {
    StoreFixture f;
    const auto ids = await(f.box.putMany(rows()));
    for (auto _ : state) {
        const int found = await(f.db->read([&ids](store::Transaction& tx) {
            int n = 0;
            for (qint64 id : ids) n += tx.get(rowSchema(), id).has_value();
            return n;
        }));
        if (found != kRows) state.SkipWithError("missing rows");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_StoreQuery(benchmark::State& state) {
    StoreFixture f;
    await(f.box.putMany(rows()));
    const auto query = store::Query().where(store::Condition::greaterOrEqual(QStringLiteral("n"), qint64(kRows / 2)));
    for (auto _ : state) benchmark::DoNotOptimize(await(f.box.find(query)).size());
}

void BM_StoreCommitToWatch(benchmark::State& state) {
    StoreFixture f;
    int deliveries = 0;
    auto subscription = f.box.watch().listen([&deliveries](const QList<Row>&) { ++deliveries; });
    testing_support::processEventsUntil([&] { return deliveries > 0; });
    for (auto _ : state) {
        const int before = deliveries;
        await(f.box.put(Row{0, QStringLiteral("x"), 1}));
        testing_support::processEventsUntil([&] { return deliveries > before; });
    }
}

// The chat cache's query: one conversation's messages by time.
struct Message {
    qint64 id = 0;
    qint64 conversationId = 0;
    qint64 createdAt = 0;
    QString text;
};

const store::EntitySchema<Message>& messageSchema(bool indexed) {
    const QList<store::Property<Message>> properties{
        store::property(QStringLiteral("conversationId"), &Message::conversationId),
        store::property(QStringLiteral("createdAt"), &Message::createdAt),
        store::property(QStringLiteral("text"), &Message::text)};
    static const store::EntitySchema<Message> plain(QStringLiteral("Message"), QStringLiteral("id"), &Message::id,
                                                    store::IdAssignment::Store, properties);
    static const store::EntitySchema<Message> withIndex(
        QStringLiteral("Message"), QStringLiteral("id"), &Message::id, store::IdAssignment::Store, properties,
        {store::Index{{QStringLiteral("conversationId"), QStringLiteral("createdAt")}}});
    return indexed ? withIndex : plain;
}

void BM_StoreConversationByTime(benchmark::State& state) {
    constexpr int kMessages = 100'000;
    constexpr int kConversations = 500;
    QTemporaryDir dir;
    auto db = await(store::Store::open(dir.path()));
    store::Box<Message> box(db, messageSchema(state.range(0) != 0));
    QList<Message> messages;
    messages.reserve(kMessages);
    for (int i = 0; i < kMessages; ++i)
        messages.append(Message{0, i % kConversations, (i * 7919) % kMessages, QStringLiteral("message %1").arg(i)});
    await(box.putMany(messages));
    const auto query = store::Query()
                           .where(store::Condition::equal(QStringLiteral("conversationId"), qint64(42)))
                           .orderBy(QStringLiteral("createdAt"));
    for (auto _ : state)
        if (await(box.find(query)).size() != kMessages / kConversations) state.SkipWithError("wrong result");
    state.SetLabel(state.range(0) != 0 ? "indexed" : "no index");
}

// ---- raw SQLite ---------------------------------------------------------------

struct RawFixture {
    QTemporaryDir dir;
    sqlite3* db = nullptr;
    RawFixture() {
        sqlite3_open(QFile::encodeName(dir.filePath(QStringLiteral("raw.db"))).constData(), &db);
        sqlite3_exec(db,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                     "CREATE TABLE row (id INTEGER PRIMARY KEY AUTOINCREMENT, title TEXT, n INTEGER);",
                     nullptr, nullptr, nullptr);
    }
    ~RawFixture() { sqlite3_close(db); }
    void putAll(const QList<Row>& data) {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO row (title, n) VALUES (?, ?)", -1, &st, nullptr);
        for (const Row& r : data) {
            const QByteArray title = r.title.toUtf8();
            sqlite3_bind_text(st, 1, title.constData(), int(title.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(st, 2, r.n);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    QList<Row> select(const char* sql, qint64 arg) {
        QList<Row> out;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        sqlite3_bind_int64(st, 1, arg);
        while (sqlite3_step(st) == SQLITE_ROW)
            out.append(Row{sqlite3_column_int64(st, 0),
                           QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))),
                           sqlite3_column_int64(st, 2)});
        sqlite3_finalize(st);
        return out;
    }
};

void BM_RawPutMany(benchmark::State& state) {
    const auto data = rows();
    for (auto _ : state) {
        state.PauseTiming();
        RawFixture f;
        state.ResumeTiming();
        f.putAll(data);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_RawGetById(benchmark::State& state) {
    RawFixture f;
    f.putAll(rows());
    for (auto _ : state) {
        sqlite3_exec(f.db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(f.db, "SELECT id, title, n FROM row WHERE id = ?", -1, &st, nullptr);
        int found = 0;
        for (qint64 id = 1; id <= kRows; ++id) {
            sqlite3_bind_int64(st, 1, id);
            if (sqlite3_step(st) == SQLITE_ROW) {
                Row r{sqlite3_column_int64(st, 0),
                      QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))),
                      sqlite3_column_int64(st, 2)};
                benchmark::DoNotOptimize(r);
                ++found;
            }
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(f.db, "COMMIT", nullptr, nullptr, nullptr);
        if (found != kRows) state.SkipWithError("missing rows");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_RawQuery(benchmark::State& state) {
    RawFixture f;
    f.putAll(rows());
    for (auto _ : state)
        benchmark::DoNotOptimize(f.select("SELECT id, title, n FROM row WHERE n >= ? ORDER BY id", kRows / 2).size());
}

BENCHMARK(BM_RawPutMany)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StorePutMany)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawGetById)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StoreGetById)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawQuery)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StoreQuery)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StoreCommitToWatch)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_StoreConversationByTime)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return testing_support::runBenchmarks<QCoreApplication>(argc, argv); }
