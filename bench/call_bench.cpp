// The call frame readers see every realtime frame, in several subscribers:
// another event's frame must be refused on its "event" alone (≤ 1 µs), a
// "call.updated" with 10 participants read in ≤ 30 µs; a call history page of
// 100 calls read and mapped in ≤ 3 ms. Frames are parsed JSON, as the realtime
// transport hands them over; the page is parsed once, as the client does.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "call_data/dto/call_mappers.h"
#include "call_data/realtime/call_frames.h"
#include "testing/benchmark_main.h"

namespace {

using common::Json;

// Everything about a user follows from the index, so equal indexes give equal people: the starter
// in call(), user(0), is also its first participant.
Json user(int i) {
    return {{"sso_id", "sso-" + std::to_string(i)},
            {"first_name", "First"},
            {"last_name", "Last " + std::to_string(i)},
            {"display_name", "First Last " + std::to_string(i)},
            {"photo", {{"url", "https://img.example.test/u/" + std::to_string(i) + ".png"}}}};
}

// Builds one call as the service's JSON. Every third participant, counted from 0, has left: with
// 10 participants, 0, 3, 6 and 9 carry a "left_at" time and the other six a null, so both forms of
// the field are read.
Json call(int i, int participants) {
    // An explicit array keeps "participants" a JSON array even for a count of 0; a default Json
    // would stay null.
    Json people = Json::array();
    for (int p = 0; p < participants; ++p)
        people.push_back({{"user", user(p)},
                          {"state", p % 3 == 0 ? "left" : "joined"},
                          {"joined_at", "2026-03-01T10:00:05.123Z"},
                          {"left_at", p % 3 == 0 ? Json("2026-03-01T10:20:00Z") : Json(nullptr)}});
    // Conversation ids repeat every seven calls, so calls 0 and 7 both belong to "conv-0".
    return {{"id", "call-" + std::to_string(i)},
            {"conversation_id", "conv-" + std::to_string(i % 7)},
            {"mode", "ring"},
            {"status", "active"},
            {"started_by", user(0)},
            {"started_with_video", true},
            {"participant_count", participants},
            {"created_at", "2026-03-01T10:00:00Z"},
            {"answered_at", "2026-03-01T10:00:04Z"},
            {"ended_at", nullptr},
            {"participants", people},
            {"my_state", "joined"},
            {"my_seconds", 1200},
            {"meeting", {{"id", "meeting-1"}}}};
}

void BM_OtherEventRefused(benchmark::State& state) {
    const Json frame = {{"event", "message.new"},
                        {"data", {{"conversation_id", "conv-1"}, {"message", {{"id", "m-1"}, {"body", "hello"}}}}}};
    for (auto _ : state) {
        benchmark::DoNotOptimize(call_data::parseCallRingingFrame(frame));
        benchmark::DoNotOptimize(call_data::parseCallUpdatedFrame(frame));
        benchmark::DoNotOptimize(call_data::parseMeetingLobbyFrame(frame));
    }
    // One iteration runs three readers, so the time reported per iteration covers three refusals,
    // while the item rate counts single ones.
    state.SetItemsProcessed(state.iterations() * 3);
}

void BM_CallUpdatedWithTenParticipants(benchmark::State& state) {
    // Built once before the loop, which leaves only the reading in the measured time.
    const Json frame = {{"event", "call.updated"}, {"data", {{"call", call(1, 10)}}}};
    for (auto _ : state) benchmark::DoNotOptimize(call_data::parseCallUpdatedFrame(frame));
    state.SetItemsProcessed(state.iterations());
}

void BM_HistoryPageOfHundredCalls(benchmark::State& state) {
    Json results = Json::array();
    for (int i = 0; i < 100; ++i) results.push_back(call(i, 2));
    const Json page = {{"next", "https://chat.example.test/api/calls/?cursor=abc"}, {"results", results}};
    // Both steps are timed together: JSON to DTO, then DTO to entity.
    for (auto _ : state) benchmark::DoNotOptimize(call_data::toEntity(call_data::CallsPageApiDto::fromJson(page)));
    // Items are calls, not pages, so the rate stays comparable if the page size and this factor
    // change together.
    state.SetItemsProcessed(state.iterations() * 100);
}

}  // namespace

BENCHMARK(BM_OtherEventRefused);
// The unit only changes how the time is printed; the benchmark above keeps the default
// nanoseconds.
BENCHMARK(BM_CallUpdatedWithTenParticipants)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HistoryPageOfHundredCalls)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return testing_support::runBenchmarks<QCoreApplication>(argc, argv); }
