// Reading and writing one page of 10,000 chat messages, each with a sender,
// two attachments, reactions, a quote, mentions and a payload: read and map
// beside a bare JSON parse of the same bytes, and write back beside a bare
// dump of the same document (the record writes its text without building a
// JSON tree).
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <fstream>
#include <string>

#include <QCoreApplication>

#include "conversation_data/models/message_api_dto.h"
#include "testing/benchmark_main.h"

namespace {

// Sets both how many messages pageText builds and the items counted per pass, so the per-message
// rates stay right when it is changed.
constexpr int kMessages = 10'000;

using common::Json;
using conversation_data::MessagesPageApiDto;

// The remainder by 50 makes the page repeat fifty people, as a busy chat would: messages 1 and 51
// both come from user-1.
Json sender(int i) {
    return {{"sso_id", "user-" + std::to_string(i % 50)},
            {"email", "user" + std::to_string(i % 50) + "@example.test"},
            {"first_name", "First"},
            {"last_name", "Last " + std::to_string(i % 50)},
            {"display_name", "First Last " + std::to_string(i % 50)},
            {"is_active", true},
            {"photo", {{"url", "https://img.example.test/u/" + std::to_string(i % 50) + ".png"}}}};
}

// n picks the shape: 0 gives an image with null duration and waveform, anything else a voice note
// with both filled. The size runs from 0 (i = 300) to 299 KiB (i = 299).
Json attachment(int i, int n) {
    return {{"id", "att-" + std::to_string(i) + "-" + std::to_string(n)},
            {"filename", "file-" + std::to_string(n) + ".png"},
            {"url", nullptr},
            {"link",
             {{"url", "https://files.example.test/a/" + std::to_string(i)}, {"expires_at", "2025-03-01T16:00:00Z"}}},
            {"content_type", n == 0 ? "image/png" : "audio/mp4"},
            {"size", 1024 * (i % 300)},
            {"status", "ready"},
            {"created_at", "2025-03-01T15:00:00.000Z"},
            {"kind", n == 0 ? "image" : "voice"},
            {"thumbnail", {{"url", "https://files.example.test/t/" + std::to_string(i)}, {"expires_at", nullptr}}},
            {"width", 640},
            {"height", 480},
            {"duration_ms", n == 0 ? Json(nullptr) : Json(2500)},
            {"waveform", n == 0 ? Json(nullptr) : Json::array({3, 9, 1, 7, 4, 8, 2, 6})}};
}

// Expects i from 1 up, since the quote points at i - 1: message 1 quotes msg-0 with seq 0. Every
// seventh message carries an edit time and the others null, so both forms are read. Adding i to a
// twelve-digit number keeps the last part of client_msg_id at a fixed width, such as 100000000001
// for message 1.
Json message(int i) {
    return {{"id", "msg-" + std::to_string(i)},
            {"conversation_id", "conv-1"},
            {"seq", i},
            {"sender", sender(i)},
            {"kind", "text"},
            {"body", "Message number " + std::to_string(i) + " about the plan for @First and the next steps."},
            {"attachments", Json::array({attachment(i, 0), attachment(i, 1)})},
            {"client_msg_id", "9b2c6a1e-4a55-4b0e-8f5c-" + std::to_string(100000000000 + i)},
            {"created_at", "2025-03-01T15:59:00.123456Z"},
            {"edited_at", i % 7 == 0 ? Json("2025-03-01T16:10:00Z") : Json(nullptr)},
            {"mentioned_users", {{"user-1", sender(1)}, {"user-2", sender(2)}}},
            {"mentions_all", false},
            {"reply_to",
             {{"id", "msg-" + std::to_string(i - 1)},
              {"seq", i - 1},
              {"sender", sender(i - 1)},
              {"kind", "text"},
              {"body", "The quoted message"}}},
            {"reactions",
             Json::array({{{"emoji", "👍"}, {"count", 2}, {"me", true}, {"users", Json::array({sender(3), sender(4)})}},
                          {{"emoji", "🎉"}, {"count", 1}, {"me", false}, {"users", Json::array({sender(5)})}}})},
            {"payload", {{"run_id", i}, {"status", "done"}, {"steps", Json::array({{{"k", 1}}, {{"k", 2}}})}}}};
}

// Built on the first call and kept for the whole run, so every benchmark works from the same bytes
// and may hold the reference. Only the text stays; the tree it was dumped from is freed when the
// lambda returns.
const std::string& pageText() {
    static const std::string text = [] {
        Json results = Json::array();
        // Counting from 1 makes the last message's seq equal to the conversation_last_seq written
        // below.
        for (int i = 1; i <= kMessages; ++i) results.push_back(message(i));
        return Json{{"results", std::move(results)}, {"has_more", true}, {"conversation_last_seq", kMessages}}.dump();
    }();
    return text;
}

// The process's peak resident memory is reset once the benchmark's input is
// ready (after what earlier benchmarks freed is handed back), so that each
// benchmark reports the peak of its own work with the input it holds, not
// that of the benchmarks before it.
void resetPeakMemory() {
    // Has to come before the reset: the new peak starts at the current resident size, which would
    // still include freed heap pages not yet handed back.
    malloc_trim(0);
    // On Linux, writing 5 here sets VmHWM back to the present resident size. The temporary stream
    // is flushed and closed at the end of the statement, so the reset is done before the caller's
    // loop starts.
    std::ofstream("/proc/self/clear_refs") << "5";
}

void reportPeakMemory(benchmark::State& state) {
    // The kernel gives the figure in kB after the six characters of the label; stod skips the
    // blanks and stops at the unit, so 204800 kB is reported as 200. Without such a line the
    // counter is left out.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) state.counters["peak_rss_mb"] = std::stod(line.substr(6)) / 1024.0;
}

void BM_BareParse(benchmark::State& state) {
    const std::string& text = pageText();
    resetPeakMemory();
    // The tree is a temporary, so each pass also times freeing it.
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
    state.SetItemsProcessed(state.iterations() * kMessages);
    state.SetBytesProcessed(state.iterations() * qint64(text.size()));
    reportPeakMemory(state);
}

// The same parse into the order-keeping document that the program reads with.
void BM_BareParseOrdered(benchmark::State& state) {
    const std::string& text = pageText();
    resetPeakMemory();
    for (auto _ : state) benchmark::DoNotOptimize(Json::parse(text));
    state.SetItemsProcessed(state.iterations() * kMessages);
    state.SetBytesProcessed(state.iterations() * qint64(text.size()));
    reportPeakMemory(state);
}

void BM_ReadAndMap(benchmark::State& state) {
    const std::string& text = pageText();
    resetPeakMemory();
    for (auto _ : state) {
        // The parsed tree is a temporary that ends with this statement; the mapping below works
        // from the record alone.
        const MessagesPageApiDto page = MessagesPageApiDto::fromJson(Json::parse(text));
        benchmark::DoNotOptimize(page.toEntity(QStringLiteral("conv-1")));
    }
    state.SetItemsProcessed(state.iterations() * kMessages);
    state.SetBytesProcessed(state.iterations() * qint64(text.size()));
    reportPeakMemory(state);
}

void BM_BareDump(benchmark::State& state) {
    const nlohmann::json document = nlohmann::json::parse(pageText());
    // Called after the parse, so the peak counts the finished tree and the dumped text but not the
    // parsing.
    resetPeakMemory();
    for (auto _ : state) benchmark::DoNotOptimize(document.dump());
    state.SetItemsProcessed(state.iterations() * kMessages);
    reportPeakMemory(state);
}

void BM_Write(benchmark::State& state) {
    // Reading the record is setup and stays outside the timed loop. The peak below therefore
    // starts from the record held, where BM_BareDump starts from a whole JSON tree.
    const MessagesPageApiDto page = MessagesPageApiDto::fromJson(Json::parse(pageText()));
    resetPeakMemory();
    for (auto _ : state) benchmark::DoNotOptimize(conversation_data::jsonText(page));
    state.SetItemsProcessed(state.iterations() * kMessages);
    reportPeakMemory(state);
}

BENCHMARK(BM_BareParse)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareParseOrdered)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadAndMap)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareDump)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Write)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return testing_support::runBenchmarks<QCoreApplication>(argc, argv); }
