// The stand-in's chat with a long conversation: a line the second sample
// user says (the console's "say", as a person fills a conversation with
// 100,000 lines) and a page of 50 older messages cost the same whatever the
// history before them: 0, 10,000 or 100,000 messages seeded into "Launch
// crew" (--seed-messages).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QUrlQuery>

#include "standin/chat_service.h"
#include "standin/standin_services.h"
#include "testing/benchmark_main.h"

namespace {

const QString kCrew = QStringLiteral("Launch crew");

std::unique_ptr<standin::StandinServices> servicesWith(qint64 history) {
    auto services = std::make_unique<standin::StandinServices>();
    services->setConsole([](const QString&) {});
    services->addSampleData();
    if (history > 0) services->seedHistory(kCrew, history);
    return services;
}

void SayInALongConversation(benchmark::State& state) {
    const auto services = servicesWith(state.range(0));
    qint64 line = 0;
    for (auto _ : state) benchmark::DoNotOptimize(services->sayAsSecondUser(kCrew, QString::number(++line)));
    state.counters["history"] = double(state.range(0));
}
BENCHMARK(SayInALongConversation)->Arg(0)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The page of 50 before the middle of the history, as the program pages back.
void PageOfOlderMessages(benchmark::State& state) {
    const auto services = servicesWith(state.range(0));
    const QString id =
        services->chat().conversationIdsByTitle(1, QStringLiteral("sso-demo-1"), services->users()).value(kCrew);
    testing_support::RecordedRequest request;
    request.method = "GET";
    request.path = QStringLiteral("/chat/api/conversations/%1/messages/").arg(id);
    request.encodedPath = request.path;
    request.query = QUrlQuery(QStringLiteral("limit=50&before_seq=%1").arg(state.range(0) / 2 + 2));
    const standin::ChatService::Caller ana{1, QStringLiteral("sso-demo-1"), 1};
    for (auto _ : state) {
        const auto reply = services->chat().handle(request.path.mid(6), request, ana, services->users());
        if (reply.status != 200) state.SkipWithError("the page was refused");
        benchmark::DoNotOptimize(reply.body.size());
    }
    state.counters["history"] = double(state.range(0));
}
BENCHMARK(PageOfOlderMessages)->Arg(100)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return testing_support::runBenchmarks<QCoreApplication>(argc, argv); }
