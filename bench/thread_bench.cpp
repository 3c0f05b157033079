// The thread engine with 5,000 messages loaded: building every chat row of
// the conversation (aim: at most 50 ms), 1,000 mixed realtime frames (new
// messages, reactions, edits) applied to it (aim: at most 0.5 ms a frame),
// and an AI agent's run of token deltas streaming into one answer row (aim:
// at most 0.3 ms a delta for 2,000 deltas, one row changed in place, time
// linear in the number of deltas). The rows run also reports the memory
// that the loaded messages and their rows take, per message.
#include <malloc.h>

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <QApplication>

#include "testing/benchmark_main.h"
#include "thread_engine.h"

namespace {

using common::Json;
using conversation_domain::MessageEntity;
using thread_engine::Engine;
using thread_engine::kMessages;
using thread_engine::loadedMessages;
using thread_engine::wireMessage;

constexpr int kFrames = 1'000;

// New messages, reactions and edits in turn.
std::vector<Json> mixedFrames() {
    std::vector<Json> frames;
    for (int i = 0; i < kFrames; ++i) {
        switch (i % 3) {
            case 0: frames.push_back({{"event", "message.new"}, {"data", wireMessage(kMessages + 1 + i)}}); break;
            case 1:
                frames.push_back({{"event", "reaction.changed"},
                                  {"data",
                                   {{"conversation_id", "c1"},
                                    {"message_id", "m" + std::to_string(1 + (i * 37) % kMessages)},
                                    {"emoji", "🎉"},
                                    {"count", 1 + i % 4},
                                    {"added", true},
                                    {"user", {{"sso_id", "user-4"}, {"display_name", "Person 4"}}}}}});
                break;
            default: {
                Json edited = wireMessage(1 + (i * 53) % kMessages);
                edited["body"] = "edited " + std::to_string(i);
                edited["edited_at"] = "2025-03-01T11:00:00Z";
                frames.push_back({{"event", "message.edited"}, {"data", edited}});
            }
        }
    }
    return frames;
}

void BM_AllRowsOf5000Messages(benchmark::State& state) {
    Engine engine;
    const QList<MessageEntity>& list = loadedMessages();
    for (auto _ : state) {
        engine.controller->_setChatMessages(list);
        benchmark::DoNotOptimize(engine.controller->rowStore.size());
    }
    state.counters["rows"] = double(engine.controller->rowStore.size());
    // What the messages and their rows hold, measured on a fresh install.
    engine.controller->_setChatMessages({});
    const size_t before = mallinfo2().uordblks;
    {
        QList<MessageEntity> copy;
        for (const MessageEntity& m : list) copy << MessageEntity(m);  // owned by the controller alone
        engine.controller->_setChatMessages(std::move(copy));
    }
    const size_t after = mallinfo2().uordblks;
    state.counters["bytes_per_message"] = double(after - before) / kMessages;
}

void BM_MixedFramesOn5000Messages(benchmark::State& state) {
    Engine engine;
    const std::vector<Json> frames = mixedFrames();
    for (auto _ : state) {
        state.PauseTiming();
        engine.controller->_setChatMessages(loadedMessages());
        state.ResumeTiming();
        for (const Json& frame : frames) engine.controller->_onRealtimeFrame(frame);
        QCoreApplication::processEvents();
    }
    if (engine.controller->messages.size() != kMessages + (kFrames + 2) / 3)
        state.SkipWithError(qPrintable(QStringLiteral("%1 messages loaded").arg(engine.controller->messages.size())));
    state.counters["per_frame_us"] = benchmark::Counter(
        double(kFrames) * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Token deltas of one run, each frame through the realtime dispatcher.
std::vector<Json> tokenDeltas(int count) {
    std::vector<Json> frames;
    frames.reserve(count);
    for (int seq = 1; seq <= count; ++seq)
        frames.push_back(
            {{"event", "agent.delta"},
             {"data",
              {{"conversation_id", "c1"},
               {"run_id", "run-1"},
               {"seq", seq},
               {"events", Json::array({{{"type", "token"}, {"text", "word" + std::to_string(seq % 10) + " "}}})}}}});
    return frames;
}

void BM_AgentTokenDeltasOn5000Messages(benchmark::State& state) {
    Engine engine;
    const int count = int(state.range(0));
    const std::vector<Json> frames = tokenDeltas(count);
    auto& store = engine.controller->rowStore;
    qsizetype inserted = 0;
    qsizetype updated = 0;
    qsizetype resets = 0;
    qsizetype installed = 0;
    QObject context;
    QObject::connect(&store, &shared::ChatRowStore::rowsInserted, &context,
                     [&](qsizetype, qsizetype n) { inserted += n; });
    QObject::connect(&store, &shared::ChatRowStore::rowUpdated, &context, [&](qsizetype) { ++updated; });
    QObject::connect(&store, &shared::ChatRowStore::rowsReset, &context, [&] { ++resets; });
    for (auto _ : state) {
        state.PauseTiming();
        engine.controller->_finishAgentRun();
        engine.controller->_setChatMessages(loadedMessages());
        engine.controller->_beginAgentRun();
        engine.controller->agentRun.runId = QStringLiteral("run-1");
        installed = store.size();
        inserted = updated = resets = 0;
        state.ResumeTiming();
        for (const Json& frame : frames) engine.controller->_onRealtimeFrame(frame);
    }
    // The first token makes the answer row; every later one changes it in place.
    const qsizetype rows = store.size();
    if (resets != 0 || inserted != 1 || updated != count - 1 || rows != installed + 1 ||
        engine.controller->agentRun.answerText.size() != count * 6)
        state.SkipWithError(qPrintable(QStringLiteral("%1 resets, %2 inserted, %3 updated, %4 rows")
                                           .arg(resets)
                                           .arg(inserted)
                                           .arg(updated)
                                           .arg(rows)));
    state.SetComplexityN(count);
    state.counters["per_delta_us"] = benchmark::Counter(
        double(count) * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_AllRowsOf5000Messages)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MixedFramesOn5000Messages)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AgentTokenDeltasOn5000Messages)
    ->Arg(500)
    ->Arg(2'000)
    ->Arg(8'000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return testing_support::runBenchmarks<QApplication>(argc, argv); }
