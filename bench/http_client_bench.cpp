// The interceptor chain's cost beside a bare QNetworkAccessManager: 1,000
// sequential and 1,000 concurrent GETs against a loopback server (aim: the
// chain within 1.1x the bare client). The benchmark installs a log sink, and
// a sink takes every line, so the request log is written here as it is when
// the "quorvel.http" category is on.
//
// Measured (15 cores shared, load 14 to 21, medians of 3, 1,000 requests):
// bare 446 ms, chain 530 ms sequential (1.19x); bare 359 ms, chain 550 ms
// concurrent (1.53x). The log's lines (every address rewritten twice a
// request) are now built only while the log goes somewhere: with no sink, as
// the program runs, bare 303 ms, chain 395 ms (1.30x) and 260 against 321 ms
// (1.23x).
//
// What each request cost beyond the bare client, found with callgrind and
// perf: an empty upload device for every request without a body (Qt then
// sets up its whole upload path), four timers and nine connections a
// request, a coroutine for every hook that only passes its value on, the
// address rewritten for the log twice over two renderings of the URL, and
// the log splitting every message into a list of lines. Now a request
// without a body hands Qt no device, the time-outs of all requests run on one
// timer of the program, a request connects only the signals its scheme and
// body need, the chain calls only the hooks an interceptor names, and the log
// remembers the addresses it rewrote. Old and new programs measured in turn,
// ten runs each (15 cores shared, load 16 to 21, median 17; 1,000 requests).
// The times on so busy a machine swing by half between runs of the same
// program (the bare client, the same code in both, too), so the steady figure
// is the instructions, counted with perf stat for 1,000 requests, server and
// network thread included:
//                   instructions (millions)   wall ms, median (fastest)
//                    bare   chain   ratio      bare        chain
//   sequential old    540    745    1.38     318 (232)   289 (278)
//   sequential new    542    594    1.10     294 (214)   350 (244)
//   concurrent old    549    845    1.54     208 (171)   298 (260)
//   concurrent new    550    613    1.11     223 (208)   273 (217)
// What is left is the work the chain is there for: its three headers (the
// user agent alone is a fifth of what is left), the same-origin redirect policy,
// decoding the JSON answer, the two log lines, and the interceptors' own
// coroutines.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include "common/logger.h"

#include "common/http/interceptors.h"
#include "common/http/network_util.h"
#include "testing/await.h"
#include "testing/benchmark_main.h"
#include "testing/fake_http_server.h"

namespace {

constexpr int kRequests = 1000;

struct Tokens : common::AuthLocalSource {
    QCoro::Task<std::optional<QString>> getAccessToken() override { co_return QString("access"); }
    QCoro::Task<std::optional<QString>> getRefreshToken() override { co_return QString("refresh"); }
    QCoro::Task<> setTokens(QString, QString) override { co_return; }
    QCoro::Task<> removeTokens() override { co_return; }
};

struct NoRefresh : common::TokenRefresher {
    QCoro::Task<> regenerateAccessToken() override { co_return; }
    bool lastRefreshSucceeded() const override { return false; }
};

testing_support::FakeHttpServer& server() {
    static auto* s = [] {
        auto* fake = new testing_support::FakeHttpServer;
        fake->on("GET", "/ping/", testing_support::FakeReply::json(200, common::Json{{"ok", true}}));
        return fake;
    }();
    return *s;
}

common::HttpClientPtr chainClient() {
    static auto headers = std::make_shared<common::HeadersInterceptor>();
    static auto session = std::make_shared<common::AuthSession>();
    return common::NetworkUtil::buildDio(
        [](const common::HttpClientPtr& client) {
            return QList<common::InterceptorPtr>{
                headers, std::make_shared<common::OrganizationInterceptor>(session),
                std::make_shared<common::AuthInterceptor>(std::make_shared<NoRefresh>(), std::make_shared<Tokens>(),
                                                          session, client)};
        },
        server().baseUrl());
}

QCoro::Task<int> chainGet(common::HttpClientPtr client) {
    const auto answer = co_await client->get("ping/");
    co_return answer.statusCode;
}

QCoro::Task<int> bareGet(QUrl url) {
    QNetworkRequest request(url);
    request.setRawHeader("app-platform", QByteArray("", 0));
    request.setRawHeader("Authorization", "Bearer access");
    QNetworkReply* reply = common::HttpClient::networkManager().get(request);
    co_await reply;
    reply->deleteLater();
    benchmark::DoNotOptimize(reply->readAll());  // read the body, as the client does
    co_return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

QCoro::Task<int> runAll(std::function<QCoro::Task<int>()> one, bool concurrent) {
    int ok = 0;
    if (concurrent) {
        std::vector<QCoro::Task<int>> tasks;
        tasks.reserve(kRequests);
        for (int i = 0; i < kRequests; ++i) tasks.push_back(one());
        for (auto& t : tasks) ok += (co_await std::move(t)) == 200;
    } else {
        for (int i = 0; i < kRequests; ++i) ok += (co_await one()) == 200;
    }
    co_return ok;
}

void run(benchmark::State& state, std::function<QCoro::Task<int>()> one, bool concurrent) {
    auto quiet = common::setLogSink([](const QString&) {});
    for (auto _ : state) {
        const int ok = testing_support::await(runAll(one, concurrent), std::chrono::minutes(5));
        if (ok != kRequests) state.SkipWithError("a request failed");
    }
    state.SetItemsProcessed(state.iterations() * kRequests);
    common::setLogSink(std::move(quiet));
}

void BM_ChainSequential(benchmark::State& state) {
    auto client = chainClient();
    run(
        state, [client] { return chainGet(client); }, false);
}
void BM_BareSequential(benchmark::State& state) {
    const QUrl url(server().baseUrl() + "ping/");
    run(
        state, [url] { return bareGet(url); }, false);
}
void BM_ChainConcurrent(benchmark::State& state) {
    auto client = chainClient();
    run(
        state, [client] { return chainGet(client); }, true);
}
void BM_BareConcurrent(benchmark::State& state) {
    const QUrl url(server().baseUrl() + "ping/");
    run(
        state, [url] { return bareGet(url); }, true);
}

BENCHMARK(BM_BareSequential)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ChainSequential)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareConcurrent)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ChainConcurrent)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return testing_support::runBenchmarks<QCoreApplication>(argc, argv); }
