// Publications of a typical chat payload from the test server through the
// client and the repository to the event stream.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "common/logger.h"
#include "testing/benchmark_main.h"
#include "testing/fake_realtime_server.h"
#include "websocket/client/centrifuge_client.h"
#include "websocket/repositories/realtime_repository.h"

namespace {

// Resident memory of the process in kB.
long residentKb() {
    // Returns 0 both when the status file cannot be read and when it has no VmRSS line, so a
    // caller cannot tell a failed reading from a size.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The prefix is six characters long, and stol skips blanks and stops at the unit: "VmRSS:
        // 5120 kB" gives 5120.
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return 0;
}

const QByteArray kChatPayload =
    R"({"event":"message.new","data":{"id":"6f1c2a52-9a51-4d0e-b7a4-2f1e0c9b7d11","conversation_id":"3b0f8e6c-1f0a-4c39-9d55-0b0ad4b2a7f3","client_id":"a4e1d2c3-5b6f-4a7e-8d9c-0e1f2a3b4c5d","sender":{"sso_id":"42","first_name":"Ana","last_name":"Popescu","avatar":"https://cdn.example/avatars/42.png"},"text":"Hi all, the report for the third quarter is ready; have a look before the meeting on Thursday.","attachments":[],"mentions":[],"reply_to":null,"created_at":"2026-12-16T10:15:30.123456Z","updated_at":null,"status":"sent"}})";

void BM_PublicationsToEventStream(benchmark::State& state) {
    common::setLogSink([](const QString&) {});
    const int count = int(state.range(0));
    testing_support::FakeRealtimeServer server;
    server.acceptToken(QStringLiteral("token"));
    websocket::RealtimeRepository repository(
        server.url(), []() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("token"); });
    int received = 0;
    auto listener = repository.events().listen([&](const websocket::RealtimeEvent&) { ++received; });
    QCoro::waitFor(repository.connect(QStringLiteral("42")));
    // The server publishes to a channel, so the loop below first runs events until the server sees
    // a subscription, for 5 s at most.
    QElapsedTimer wait;
    wait.start();
    while (server.subscribedChannels().isEmpty() && wait.elapsed() < 5000) QCoreApplication::processEvents();

    // Overwritten in each iteration, so the counter shows the growth of the last one.
    long memoryGrowthKb = 0;
    for (auto _ : state) {
        received = 0;
        const long before = residentKb();
        // The whole batch is published before the event loop below runs again, so the growth
        // includes what the batch holds while it waits to be delivered.
        for (int i = 0; i < count; ++i) server.publish(QStringLiteral("user:42"), kChatPayload);
        while (received < count && wait.elapsed() < 60'000) QCoreApplication::processEvents();
        memoryGrowthKb = residentKb() - before;
    }
    state.SetItemsProcessed(state.iterations() * count);
    // With kIsRate the library divides the total by the elapsed time, which is wall time here
    // because of UseRealTime.
    state.counters["publications_per_s"] =
        benchmark::Counter(double(state.iterations() * count), benchmark::Counter::kIsRate);
    state.counters["memory_growth_kB"] = double(memoryGrowthKb);
    QCoro::waitFor(repository.disconnect());
}
// The argument is what state.range(0) reads: 10,000 publications for each iteration.
BENCHMARK(BM_PublicationsToEventStream)->Arg(10'000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return testing_support::runBenchmarks<QCoreApplication>(argc, argv); }
