// The chat cache with 500 conversations of 200 cached messages each
// (100,000 message rows), beside raw SQLite on the same tables and indexes:
// reading one conversation's newest page (the texts alone, and read into
// entities through the repository), replacing it with 50 messages, replacing
// a list of 50 conversations with their details, and the time from a commit
// to the detail watch delivering it; beside them, an empty read: the way to
// the store's thread and back that every cache operation costs.
//
// Where an operation's time went, seen on the empty read: the store's thread
// slept between operations, so that each one woke a sleeping thread; the
// answer came back through a completer, whose signal (a QObject and a
// connection per operation) queued one more event before the caller resumed;
// every transaction parsed BEGIN and COMMIT again; and this benchmark's own
// await left a 30-second timer registered for each call. A bare post to a
// thread and back through queued calls took 0.010 to 0.012 ms at load 30.
// Now the answer resumes the caller in the pass of the event loop that brings
// it, the store's thread looks for the next operation for 0.1 ms before it
// sleeps, BEGIN and COMMIT are statements prepared once, and await keeps its
// timer only while it waits.
//
// Measured old and new programs in turn (15 cores shared with other builds,
// load 19 to 28, never quiet; medians of 10 old and 6 new runs of 3
// repetitions):
//   newest page       0.209 -> 0.155 ms (raw SQLite in the same runs: 0.168, 0.181 ms)
//   commit to watch   0.179 -> 0.130 ms (raw SQLite in the same runs: 0.085, 0.091 ms)
//   empty read        0.022 -> 0.013 ms
// Within one run, the page over raw SQLite went from 1.21x to 1.06x and
// commit to watch from 2.19x to 1.67x. The machine was busy throughout: at
// this load a woken thread rarely waits for an idle processor, and the empty
// read costs a fraction of the 0.140 ms it took on a quiet machine, so the
// figures at load 1 remain to be taken.
#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QTemporaryDir>

#include "common/session/auth_session.h"
#include "conversation_data/local/chat_local_sources.h"
#include "conversation_data/models/box/conversation_boxes.h"
#include "conversation_data/models/json_writer.h"
#include "conversation_data/models/message_api_dto.h"
#include "conversation_data/repositories/conversation_repository_impl.h"
#include "testing/await.h"
#include "testing/benchmark_main.h"

namespace {

using namespace conversation_data;
using common::Json;
using testing_support::await;
using testing_support::processEventsUntil;

constexpr int kConversations = 500;
constexpr int kMessages = 200;
constexpr int kPage = 50;
const QString kToken = QStringLiteral("app-chat");

QString scope() {
    return QString::fromLatin1(QCryptographicHash::hash(kToken.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString conversationId(int i) { return QStringLiteral("c-%1").arg(i); }

// A message as the chat service sends it, written back as the cache keeps it.
QString messageText(int conversation, int seq) {
    const Json json = {{"id", QStringLiteral("m-%1-%2").arg(conversation).arg(seq).toStdString()},
                       {"conversation_id", conversationId(conversation).toStdString()},
                       {"seq", seq},
                       {"sender", {{"sso_id", "sso-demo-2"}, {"display_name", "Lee Moran"}}},
                       {"kind", "text"},
                       {"body", "Release checklist: QA sign-off, store listing, press kit, support macros."},
                       {"created_at", "2025-03-01T16:00:00.000Z"},
                       {"reactions", Json::array({{{"emoji", "👍"}, {"count", 1}}})}};
    return QString::fromStdString(jsonText(MessageApiDto::fromJson(json)));
}

QString conversationText(int i, int version) {
    const Json json = {{"id", conversationId(i).toStdString()},
                       {"kind", "group"},
                       {"name", QStringLiteral("Conversation %1 v%2").arg(i).arg(version).toStdString()},
                       {"last_seq", kMessages},
                       {"unread_count", i % 7},
                       {"member_count", 4}};
    return QString::fromStdString(json.dump());
}

QStringList pageOf(int conversation, int count, int firstSeq = 1) {
    QStringList texts;
    for (int seq = firstSeq; seq < firstSeq + count; ++seq) texts << messageText(conversation, seq);
    return texts;
}

QList<ConversationText> listOf(int version) {
    QList<ConversationText> list;
    for (int i = 0; i < kPage; ++i) list.append({conversationId(i), conversationText(i, version)});
    return list;
}

// ---- the chat cache -------------------------------------------------------------

struct Cache {
    QTemporaryDir dir;
    std::shared_ptr<store::Store> db = await(store::Store::open(dir.filePath("obx-conversation")));
    std::shared_ptr<ConversationsLocalSourceImpl> conversations = std::make_shared<ConversationsLocalSourceImpl>(db);
    std::shared_ptr<MessagesLocalSourceImpl> messages = std::make_shared<MessagesLocalSourceImpl>(db);

    Cache() {
        // All 100,000 rows in one transaction, as setMessages writes them.
        await(db->write([](store::Transaction& tx) {
            const QString s = scope();
            for (int c = 0; c < kConversations; ++c) {
                const QStringList texts = pageOf(c, kMessages);
                for (int i = 0; i < kMessages; ++i) {
                    MessageBox row{0, s, conversationId(c), i, texts[i]};
                    tx.put(messageBoxSchema(), row);
                }
            }
        }));
        await(conversations->setConversations(scope(), QStringLiteral("all"), listOf(0)));
        await(conversations->setConversationDetails(scope(), listOf(0)));
    }
};

Cache& cache() {
    static Cache instance;
    return instance;
}

void BM_CacheReadNewestPage(benchmark::State& state) {
    Cache& c = cache();
    for (auto _ : state)
        if (await(c.messages->getMessages(scope(), conversationId(42))).size() != kMessages)
            state.SkipWithError("wrong page");
}

void BM_CacheReadNewestPageAsEntities(benchmark::State& state) {
    Cache& c = cache();
    auto session = std::make_shared<common::AuthSession>();
    session->setApps({{QStringLiteral("chat"), kToken}});
    ConversationRepositoryImpl repository(nullptr, nullptr, nullptr, nullptr, c.conversations, c.messages, session);
    for (auto _ : state)
        if (await(repository.getCachedMessages(conversationId(42))).size() != kMessages)
            state.SkipWithError("wrong page");
}

void BM_CacheSetMessages(benchmark::State& state) {
    Cache& c = cache();
    const QStringList texts = pageOf(43, kPage, kMessages + 1);
    for (auto _ : state) await(c.messages->setMessages(scope(), conversationId(43), texts));
}

void BM_CacheReplaceListWithDetails(benchmark::State& state) {
    Cache& c = cache();
    int version = 0;
    for (auto _ : state) {
        const auto list = listOf(++version);
        await(c.conversations->setConversations(scope(), QStringLiteral("all"), list));
        await(c.conversations->setConversationDetails(scope(), list));
    }
}

void BM_CacheCommitToWatch(benchmark::State& state) {
    Cache& c = cache();
    QString last;
    auto subscription =
        c.conversations->watchConversationDetail(scope(), conversationId(7)).listen([&last](const QString& text) {
            last = text;
        });
    processEventsUntil([&] { return !last.isEmpty(); });
    int version = 1000;
    for (auto _ : state) {
        const QString text = conversationText(7, ++version);
        await(c.conversations->setConversationDetail(scope(), conversationId(7), text));
        if (!processEventsUntil([&] { return last == text; })) state.SkipWithError("no delivery");
    }
}

// A read transaction that reads nothing: what every cache operation costs
// before its own work, the way to the store's thread and back.
void BM_CacheEmptyRead(benchmark::State& state) {
    Cache& c = cache();
    for (auto _ : state) benchmark::DoNotOptimize(await(c.db->read([](store::Transaction&) { return 0; })));
}

// ---- raw SQLite on the same tables and indexes ---------------------------------

struct Raw {
    QTemporaryDir dir;
    sqlite3* db = nullptr;
    Raw() {
        sqlite3_open(QFile::encodeName(dir.filePath("raw.db")).constData(), &db);
        exec(
            "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
            "CREATE TABLE MessageBox (dbId INTEGER PRIMARY KEY AUTOINCREMENT, scope TEXT, conversationId TEXT,"
            " position INTEGER, json TEXT);"
            "CREATE INDEX m ON MessageBox (scope, conversationId, position);"
            "CREATE TABLE ConversationBox (dbId INTEGER PRIMARY KEY AUTOINCREMENT, scope TEXT, listKey TEXT,"
            " position INTEGER, conversationId TEXT, json TEXT);"
            "CREATE INDEX l ON ConversationBox (scope, listKey, position);"
            "CREATE INDEX c ON ConversationBox (scope, conversationId);"
            "CREATE TABLE ConversationDetailBox (dbId INTEGER PRIMARY KEY AUTOINCREMENT, scope TEXT,"
            " conversationId TEXT, json TEXT);"
            "CREATE INDEX d ON ConversationDetailBox (scope, conversationId);");
        exec("BEGIN");
        for (int c = 0; c < kConversations; ++c) insertMessages(conversationId(c), pageOf(c, kMessages));
        exec("COMMIT");
    }
    ~Raw() { sqlite3_close(db); }
    void exec(const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
    sqlite3_stmt* prepare(const char* sql) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        return st;
    }
    static void bind(sqlite3_stmt* st, int i, const QString& text) {
        const QByteArray utf8 = text.toUtf8();
        sqlite3_bind_text(st, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    void insertMessages(const QString& conversation, const QStringList& texts) {
        sqlite3_stmt* st =
            prepare("INSERT INTO MessageBox (scope, conversationId, position, json) VALUES (?, ?, ?, ?)");
        for (int i = 0; i < texts.size(); ++i) {
            bind(st, 1, scope());
            bind(st, 2, conversation);
            sqlite3_bind_int64(st, 3, i);
            bind(st, 4, texts[i]);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
    }
    QStringList readMessages(const QString& conversation) {
        sqlite3_stmt* st = prepare(
            "SELECT dbId, scope, conversationId, position, json FROM MessageBox WHERE scope = ? AND conversationId = ?"
            " ORDER BY position ASC, dbId ASC");
        bind(st, 1, scope());
        bind(st, 2, conversation);
        QStringList texts;
        while (sqlite3_step(st) == SQLITE_ROW)
            texts << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 4)),
                                       sqlite3_column_bytes(st, 4));
        sqlite3_finalize(st);
        return texts;
    }
    void upsertDetail(const QString& id, const QString& json) {
        sqlite3_stmt* found = prepare("SELECT dbId FROM ConversationDetailBox WHERE scope = ? AND conversationId = ?");
        bind(found, 1, scope());
        bind(found, 2, id);
        const bool exists = sqlite3_step(found) == SQLITE_ROW;
        const qint64 rowId = exists ? sqlite3_column_int64(found, 0) : 0;
        sqlite3_finalize(found);
        sqlite3_stmt* st =
            prepare(exists ? "UPDATE ConversationDetailBox SET json = ? WHERE dbId = ?"
                           : "INSERT INTO ConversationDetailBox (json, scope, conversationId) VALUES (?, ?, ?)");
        bind(st, 1, json);
        if (exists) {
            sqlite3_bind_int64(st, 2, rowId);
        } else {
            bind(st, 2, scope());
            bind(st, 3, id);
        }
        sqlite3_step(st);
        sqlite3_finalize(st);
    }
};

Raw& raw() {
    static Raw instance;
    return instance;
}

void BM_RawReadNewestPage(benchmark::State& state) {
    Raw& r = raw();
    for (auto _ : state)
        if (r.readMessages(conversationId(42)).size() != kMessages) state.SkipWithError("wrong page");
}

void BM_RawSetMessages(benchmark::State& state) {
    Raw& r = raw();
    const QStringList texts = pageOf(43, kPage, kMessages + 1);
    for (auto _ : state) {
        r.exec("BEGIN IMMEDIATE");
        sqlite3_stmt* gone = r.prepare("DELETE FROM MessageBox WHERE scope = ? AND conversationId = ?");
        Raw::bind(gone, 1, scope());
        Raw::bind(gone, 2, conversationId(43));
        sqlite3_step(gone);
        sqlite3_finalize(gone);
        r.insertMessages(conversationId(43), texts);
        r.exec("COMMIT");
    }
}

void BM_RawReplaceListWithDetails(benchmark::State& state) {
    Raw& r = raw();
    int version = 0;
    for (auto _ : state) {
        const auto list = listOf(++version);
        r.exec("BEGIN IMMEDIATE");
        sqlite3_stmt* gone = r.prepare("DELETE FROM ConversationBox WHERE scope = ? AND listKey = 'all'");
        Raw::bind(gone, 1, scope());
        sqlite3_step(gone);
        sqlite3_finalize(gone);
        sqlite3_stmt* st = r.prepare(
            "INSERT INTO ConversationBox (scope, listKey, position, conversationId, json) VALUES (?, 'all', ?, ?, ?)");
        for (int i = 0; i < list.size(); ++i) {
            Raw::bind(st, 1, scope());
            sqlite3_bind_int64(st, 2, i);
            Raw::bind(st, 3, list[i].first);
            Raw::bind(st, 4, list[i].second);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        r.exec("COMMIT");
        r.exec("BEGIN IMMEDIATE");
        for (const auto& [id, json] : list) r.upsertDetail(id, json);
        r.exec("COMMIT");
    }
}

// A commit of one detail row and the query a watch runs after it.
void BM_RawCommitAndQuery(benchmark::State& state) {
    Raw& r = raw();
    int version = 1000;
    for (auto _ : state) {
        const QString text = conversationText(7, ++version);
        r.exec("BEGIN IMMEDIATE");
        r.upsertDetail(conversationId(7), text);
        r.exec("COMMIT");
        sqlite3_stmt* st = r.prepare(
            "SELECT dbId, scope, conversationId, json FROM ConversationDetailBox WHERE scope = ? AND conversationId = ?"
            " ORDER BY dbId ASC LIMIT 1");
        Raw::bind(st, 1, scope());
        Raw::bind(st, 2, conversationId(7));
        if (sqlite3_step(st) != SQLITE_ROW) state.SkipWithError("no row");
        sqlite3_finalize(st);
    }
}

BENCHMARK(BM_CacheReadNewestPage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawReadNewestPage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CacheReadNewestPageAsEntities)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CacheSetMessages)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawSetMessages)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CacheReplaceListWithDetails)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawReplaceListWithDetails)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CacheCommitToWatch)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawCommitAndQuery)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CacheEmptyRead)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return testing_support::runBenchmarks<QCoreApplication>(argc, argv); }
