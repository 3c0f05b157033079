// A sync of 1,000 agents into the agent store: the one write transaction that
// replaces the stored copy, the whole sync through the repository (request,
// reading, mapping, transaction) against a fake server on 127.0.0.1, and raw
// SQLite doing the same replacement. Every sync must reach a watcher as
// exactly one list.
#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <QCoreApplication>
#include <QTemporaryDir>

#include "common/http/api_hosts.h"
#include "common/logger.h"
#include "common/storage/auth_local_source.h"
#include "common/storage/secure_storage.h"
#include "squad_data/di/squad_data_module.h"
#include "squad_data/dto/squad_mappers.h"
#include "squad_data/repositories/squad_repositories.h"
#include "testing/await.h"
#include "testing/benchmark_main.h"
#include "testing/fake_http_server.h"
#include "testing/fake_token_refresher.h"

namespace {

using namespace squad_data;
using testing_support::await;
using testing_support::processEventsUntil;

constexpr int kAgents = 1'000;

// The values depend on i alone, so every benchmark stores the same agents. For i = 3 that is
// "agt-3" with 3 skills, voice off and kind "assistant"; even numbers are voice agents with voice
// on. The avatar is null in each.
common::Json agentJson(int i) {
    return common::Json{{"id", QStringLiteral("agt-%1").arg(i).toStdString()},
                        {"name", QStringLiteral("Agent %1").arg(i).toStdString()},
                        {"description", "Answers questions about deals and tasks"},
                        {"system_prompt", "You are a helpful assistant of the workspace. Keep answers short."},
                        {"avatar_url", nullptr},
                        {"model", "northlight-large"},
                        {"application", "crm"},
                        {"skill_count", i % 7},
                        {"settings", {{"voice", {{"enabled", i % 2 == 0}}}}},
                        {"kind", i % 2 == 0 ? "voice" : "assistant"}};
}

// Takes the JSON through the DTO and the mapper, so the stored boxes have the same content as the
// agents the fake server sends.
QList<AgentBox> agentBoxes() {
    QList<AgentBox> out;
    out.reserve(kAgents);
    for (int i = 0; i < kAgents; ++i) out << toBox(AgentApiDto::fromJson(agentJson(i)));
    return out;
}

// Counts the lists a watcher of the stored agents receives.
struct Watcher {
    explicit Watcher(AgentsLocalSource& source)
        : subscription(source.streamAgents().listen([this](const QList<AgentBox>& list) {
              ++lists;
              lastSize = list.size();
          })) {
        // Waits for the list that follows subscribing, so that it is not counted as the result of
        // the first sync.
        processEventsUntil([this] { return lists > 0; });
    }
    // The counters stand before the subscription because members are initialised in this order: a
    // list delivered while listen() still runs is then counted, not wiped by a later initialiser.
    // The callback holds this, so a Watcher must stay where it was built.
    int lists = 0;
    qsizetype lastSize = -1;
    common::Subscription subscription;
};

// Times the store's write alone; the delivery to the watcher is awaited and checked with the timer
// paused.
void BM_SyncAgentsTransaction(benchmark::State& state) {
    QTemporaryDir dir;
    auto store = await(SquadDataModule::asyncCreateStore(dir.filePath(kSquadStoreName)));
    AgentsLocalSourceImpl local(store);
    const QList<AgentBox> boxes = agentBoxes();
    // Fills the store before the loop, so that the first timed round also replaces 1,000 rows
    // instead of inserting into an empty store.
    await(local.syncAgents(boxes));
    Watcher watcher(local);
    for (auto _ : state) {
        // Read before the sync, since the list may arrive while the sync is still being awaited.
        const int before = watcher.lists;
        await(local.syncAgents(boxes));
        state.PauseTiming();
        processEventsUntil([&] { return watcher.lists > before; });
        // The wait above ends at the first new list; flushing lets a surplus one arrive before the
        // check. With before = 1, exactly 2 passes and 3 fails.
        testing_support::flushEvents();
        if (watcher.lists != before + 1 || watcher.lastSize != kAgents) state.SkipWithError("not one full list");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kAgents);
    state.SetLabel("one watch list per sync");
}

void BM_SyncAgentsThroughTheRepository(benchmark::State& state) {
    testing_support::FakeHttpServer server;
    server.setRecording(false);
    common::Json list = common::Json::array();
    for (int i = 0; i < kAgents; ++i) list.push_back(agentJson(i));
    server.on("GET", "/squad/api/agents/", testing_support::FakeReply::json(200, list));
    common::ApiHosts hosts = common::ApiHosts::defaults();
    // The path "squad/" added here is the start of the route registered above, so requests to this
    // host can match it.
    hosts.squad = server.baseUrl() + QStringLiteral("squad/");
    common::ApiUrl::setHosts(hosts);
    auto tokens = std::make_shared<common::AuthLocalSourceImpl>(std::make_shared<common::InMemorySecureStorage>());
    await(tokens->setTokens("acc", "ref"));
    const super_data::ClientParts parts{std::make_shared<common::HeadersInterceptor>(),
                                        std::make_shared<testing_support::FakeTokenRefresher>(), tokens,
                                        std::make_shared<common::AuthSession>()};
    QTemporaryDir dir;
    auto store = await(SquadDataModule::asyncCreateStore(dir.filePath(kSquadStoreName)));
    // The repository and the watcher share this one source, which is how a sync through the
    // repository becomes visible to the watcher.
    auto local = std::make_shared<AgentsLocalSourceImpl>(store);
    AgentsRepositoryImpl repository(std::make_shared<AgentsApiService>(SquadDataModule::getSquadDio(parts)),
                                    std::make_shared<CommonAgentsApiService>(SquadDataModule::getCommonSquadDio(parts)),
                                    local);
    // The repository logs one line per sync; the console is not measured.
    const auto previousSink = common::setLogSink([](const QString&) {});
    Watcher watcher(*local);
    // No sync fills the store beforehand, so the first round writes into an empty store and the
    // later ones replace.
    for (auto _ : state) {
        const int before = watcher.lists;
        if (!await(repository.syncAgents()).isRight()) state.SkipWithError("the sync failed");
        state.PauseTiming();
        processEventsUntil([&] { return watcher.lists > before; });
        testing_support::flushEvents();
        if (watcher.lists != before + 1 || watcher.lastSize != kAgents) state.SkipWithError("not one full list");
        state.ResumeTiming();
    }
    // The sink outlives this function, so the earlier one is put back for whatever runs next.
    common::setLogSink(previousSink);
    state.SetItemsProcessed(state.iterations() * kAgents);
}

// The same replacement on raw SQLite: delete every row, insert the 1,000 in
// one transaction, the same eleven columns.
void BM_RawSqliteReplaceAgents(benchmark::State& state) {
    QTemporaryDir dir;
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(dir.filePath(QStringLiteral("raw.db"))).constData(), &db);
    // In WAL mode with synchronous at NORMAL, SQLite does not sync the disk at each commit, so the
    // figure is mostly the work on the rows.
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                 "CREATE TABLE agent (id INTEGER PRIMARY KEY AUTOINCREMENT, agentId TEXT, title TEXT, description TEXT,"
                 " systemPrompt TEXT, avatarUrl TEXT, model TEXT, application TEXT, skillCount INTEGER,"
                 " voiceEnabled INTEGER, kind TEXT);",
                 nullptr, nullptr, nullptr);
    const QList<AgentBox> boxes = agentBoxes();
    const auto bindText = [](sqlite3_stmt* st, int column, const std::optional<QString>& value) {
        if (!value) {
            sqlite3_bind_null(st, column);
            return;
        }
        const QByteArray bytes = value->toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the text at once; bytes is gone when this lambda
        // returns, before the statement is stepped.
        sqlite3_bind_text(st, column, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    };
    for (auto _ : state) {
        // The transaction opened here stays open until the COMMIT after the inserts, so the rows
        // are not committed one by one.
        sqlite3_exec(db, "BEGIN; DELETE FROM agent;", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        // Compiled once per round and reused for all rows. The id is left out: SQLite assigns it,
        // and AUTOINCREMENT never reuses the deleted ones.
        sqlite3_prepare_v2(
            db,
            "INSERT INTO agent (agentId, title, description, systemPrompt, avatarUrl, model, application,"
            " skillCount, voiceEnabled, kind) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            -1, &st, nullptr);
        for (const AgentBox& a : boxes) {
            bindText(st, 1, a.agentId);
            bindText(st, 2, a.title);
            bindText(st, 3, a.description);
            bindText(st, 4, a.systemPrompt);
            bindText(st, 5, a.avatarUrl);
            bindText(st, 6, a.model);
            bindText(st, 7, a.application);
            // A missing count or voice flag is stored as 0, while a missing text is stored as
            // NULL.
            sqlite3_bind_int64(st, 8, a.skillCount.value_or(0));
            sqlite3_bind_int(st, 9, a.voiceEnabled.value_or(false) ? 1 : 0);
            bindText(st, 10, a.kind);
            sqlite3_step(st);
            // Makes the statement ready for the next row. Reset keeps the old bindings, but all
            // ten are bound again for each agent, so no value carries over.
            sqlite3_reset(st);
        }
        // Each round frees its statement; sqlite3_close would refuse to close the database while
        // one was left.
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kAgents);
}

// Real time is used because the CPU time of this thread would leave out any waiting and work done
// on other threads.
BENCHMARK(BM_SyncAgentsTransaction)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SyncAgentsThroughTheRepository)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawSqliteReplaceAgents)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// The application object provides the event loop on which the waits above depend.
int main(int argc, char** argv) { return testing_support::runBenchmarks<QCoreApplication>(argc, argv); }
