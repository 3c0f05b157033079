// 10,000 realtime frames of a busy conversation offered to the chat event
// readers in the order the thread engine tries them: agent output, read
// markers, typing, deletions, attachment updates, edits, reactions,
// presence, in-call, statuses, polls, pins, then new messages. The first
// reader that answers takes the frame. Reported per frame; the aim is at
// most 20 µs. A second run includes the JSON parse of each frame's text.
#include <functional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "conversation_data/realtime/chat_event_parsers_impl.h"
#include "testing/benchmark_main.h"

namespace {

// The switch in frames() repeats every ten frames, so a multiple of ten keeps the mix exact: 5,000
// new messages and 1,000 of each of the five other events.
constexpr int kFrames = 10'000;

using common::Json;
using conversation_data::ChatEventParsersImpl;

// Twenty people in rotation: index 27 gives user-7, as 7 does.
Json person(int i) {
    return {{"sso_id", "user-" + std::to_string(i % 20)},
            {"email", "user" + std::to_string(i % 20) + "@example.test"},
            {"first_name", "First"},
            {"last_name", "Last " + std::to_string(i % 20)},
            {"display_name", "First Last " + std::to_string(i % 20)},
            {"is_active", true},
            {"photo", {{"url", "https://img.example.test/u/" + std::to_string(i % 20) + ".png"}}}};
}

// Each message nests three people: sender, mention and reaction. The number in client_msg_id
// starts at 100000000000 to keep that group at twelve digits: i = 42 gives 100000000042.
Json message(int i) {
    return {{"id", "msg-" + std::to_string(i)},
            {"conversation_id", "conv-1"},
            {"seq", i},
            {"sender", person(i)},
            {"kind", "text"},
            {"body", "Message " + std::to_string(i) + " about the plan for <@user-1> and the next steps."},
            {"attachments", Json::array()},
            {"client_msg_id", "9b2c6a1e-4a55-4b0e-8f5c-" + std::to_string(100000000000 + i)},
            {"created_at", "2025-03-01T15:59:00.123456Z"},
            {"mentioned_users", {{"user-1", person(1)}}},
            {"mentions_all", false},
            {"reactions",
             Json::array({{{"emoji", "👍"}, {"count", 1}, {"me", false}, {"users", Json::array({person(3)})}}})}};
}

Json frame(const char* event, Json data) { return {{"event", event}, {"data", std::move(data)}}; }

// Half new messages, the rest spread over the other events.
const std::vector<Json>& frames() {
    // Built once, on the first call, and shared by both benchmarks. Each calls this before its
    // timed loop, so building the frames is not measured.
    static const std::vector<Json> list = [] {
        std::vector<Json> out;
        out.reserve(kFrames);
        for (int i = 0; i < kFrames; ++i) {
            const std::string id = "msg-" + std::to_string(i);
            // Odd remainders pick the other events and even ones fall to the default: i = 23 is a
            // read marker, i = 24 a new message.
            switch (i % 10) {
                case 1:
                    out.push_back(frame("typing.started", {{"conversation_id", "conv-1"}, {"user", person(i)}}));
                    break;
                case 3:
                    out.push_back(frame("member.read",
                                        {{"conversation_id", "conv-1"}, {"sso_id", "user-2"}, {"last_read_seq", i}}));
                    break;
                case 5:
                    out.push_back(frame("reaction.changed", {{"conversation_id", "conv-1"},
                                                             {"message_id", id},
                                                             {"emoji", "🎉"},
                                                             {"count", 2},
                                                             {"added", true},
                                                             {"user", person(i)}}));
                    break;
                case 7:
                    out.push_back(frame("presence.changed", {{"sso_id", "user-4"},
                                                             {"online", true},
                                                             {"version", i},
                                                             {"level", "active"},
                                                             {"last_seen_at", "2025-03-01T16:00:00Z"}}));
                    break;
                case 9: out.push_back(frame("message.edited", message(i))); break;
                default: out.push_back(frame("message.new", message(i)));
            }
        }
        return out;
    }();
    return list;
}

// The engine's order; true when some reader answered.
bool dispatch(const ChatEventParsersImpl& p, const Json& f) {
    // The chain stops at the first reader that answers, so a frame costs more the later its reader
    // stands. One that only parseRealtimeMessage accepts is refused by twelve readers first.
    // Moving a call changes the measured cost, and also the winner if two readers accept the same
    // frame.
    return p.parseAgentDelta(f) || p.parseMemberRead(f) || p.parseTypingEvent(f) || p.parseDeletedMessage(f) ||
           p.parseUpdatedAttachment(f) || p.parseEditedMessage(f) || p.parseReactionChanged(f) ||
           p.parsePresenceChanged(f) || p.parsePresenceInCall(f) || p.parseUserStatus(f) || p.parsePollChanged(f) ||
           p.parseMessagePinned(f) || p.parseRealtimeMessage(f);
}

// Call this after the timed loop, when state.iterations() holds the full count.
void perFrame(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * kFrames);
    // The rate flag divides the frames by the elapsed seconds and the invert flag turns that into
    // seconds per frame: 5 iterations in 0.5 s are 50,000 frames, 100,000 a second, so 10 µs each.
    state.counters["per_frame"] = benchmark::Counter(double(state.iterations()) * kFrames,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_EngineOrder(benchmark::State& state) {
    const ChatEventParsersImpl parsers;
    const std::vector<Json>& list = frames();
    for (auto _ : state) {
        int answered = 0;
        for (const Json& f : list) answered += dispatch(parsers, f);
        // Readers that refuse everything could look fast, so a count other than 10,000 is reported
        // as an error.
        if (answered != kFrames) state.SkipWithError("a frame went unanswered");
        benchmark::DoNotOptimize(answered);
    }
    perFrame(state);
}

void BM_EngineOrderFromText(benchmark::State& state) {
    const ChatEventParsersImpl parsers;
    std::vector<std::string> texts;
    // Serialised ahead of the timed loop, so that writing the text is not measured.
    for (const Json& f : frames()) texts.push_back(f.dump());
    for (auto _ : state) {
        int answered = 0;
        // The parsed value lives only for this statement, so freeing it is timed too.
        for (const std::string& text : texts) answered += dispatch(parsers, Json::parse(text));
        benchmark::DoNotOptimize(answered);
    }
    perFrame(state);
}

// One iteration is the whole list, so 20 µs a frame shows as 200 ms here. UseRealTime bases the
// per_frame rate on wall-clock time instead of CPU time.
BENCHMARK(BM_EngineOrder)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EngineOrderFromText)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return testing_support::runBenchmarks<QCoreApplication>(argc, argv); }
