// The UI thread while a long answer is read: the longest time its event loop
// went without a turn, from the request's start until the caller holds the
// answer and has let it go (aim: at most 16 ms, a 60 Hz frame, for a 5 MB
// answer). Once through the HTTP client alone (a list of 5 MB of records),
// once through the chat client's messages page of 5 MB, read into its
// record. The server answers from a thread of its own, so that only the
// client's work lands on the UI thread.
//
// Measured on 15 cores under a load of about 20 (other builds), RelWithDebInfo:
// through the client 8.0 to 14.8 ms over runs (before: 72 ms, most of it freeing the 5 MB
// document on the UI thread, which now goes to a worker); the chat page
// 108 ms, which is the reading of the document into the page's records on
// the UI thread, outside the client.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include "common/http/network_util.h"
#include "common/logger.h"
#include "conversation_data/api/conversation_api_service.h"
#include "testing/await.h"
#include "testing/benchmark_main.h"
#include "testing/fake_http_server.h"

namespace {

using common::Json;
using testing_support::FakeHttpServer;
using testing_support::FakeReply;

constexpr qint64 kAnswerBytes = 5'000'000;

// A FakeHttpServer that lives and answers on a thread of its own.
class ServerThread {
public:
    explicit ServerThread(std::function<void(FakeHttpServer&)> routes) {
        m_thread.start();
        m_home.moveToThread(&m_thread);
        QMetaObject::invokeMethod(
            &m_home,
            [&] {
                m_server = std::make_unique<FakeHttpServer>();
                m_server->setRecording(false);
                routes(*m_server);
            },
            Qt::BlockingQueuedConnection);
    }
    ~ServerThread() {
        QMetaObject::invokeMethod(
            &m_home, [&] { m_server.reset(); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    QString baseUrl() const { return m_server->baseUrl(); }

private:
    QThread m_thread;
    QObject m_home;
    std::unique_ptr<FakeHttpServer> m_server;
};

// The longest gap between two turns of the UI thread's event loop while it runs.
class StallMeter {
public:
    StallMeter() {
        m_tick.setInterval(0);
        QObject::connect(&m_tick, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
    }
    void start() {
        m_longest = 0;
        m_clock.start();
        m_last = 0;
        m_tick.start();
    }
    // The longest stall in milliseconds, up to now.
    double stop() {
        m_tick.stop();
        m_longest = std::max(m_longest, m_clock.nsecsElapsed() - m_last);
        return double(m_longest) / 1e6;
    }

private:
    QTimer m_tick;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

// Records of the size and shape of a chat message, up to `bytes` in all.
Json records(qint64 bytes) {
    Json list = Json::array();
    qint64 size = 2;
    for (int i = 0; size < bytes; ++i) {
        Json record = {{"id", "msg-" + std::to_string(i)},
                       {"seq", i},
                       {"body", "Message number " + std::to_string(i) + " about the plan and the next steps."},
                       {"created_at", "2025-03-01T15:59:00.123456Z"},
                       {"sender",
                        {{"sso_id", "user-" + std::to_string(i % 50)},
                         {"display_name", "First Last " + std::to_string(i % 50)},
                         {"is_active", true}}},
                       {"reactions", Json::array({{{"emoji", "👍"}, {"count", 2}, {"me", true}}})}};
        size += qint64(record.dump().size()) + 1;
        list.push_back(std::move(record));
    }
    return list;
}

Json messagesPage(qint64 bytes) {
    return {{"results", records(bytes)}, {"has_more", true}, {"conversation_last_seq", 1}};
}

template <class Read>
void measure(benchmark::State& state, Read read) {
    auto quiet = common::setLogSink([](const QString&) {});
    StallMeter meter;
    double worst = 0;
    for (auto _ : state) {
        meter.start();
        testing_support::await(read(), std::chrono::minutes(1));
        worst = std::max(worst, meter.stop());
    }
    state.counters["longest_stall_ms"] = worst;
    state.counters["aim_ms"] = 16;
    common::setLogSink(std::move(quiet));
}

QCoro::Task<> readAndDrop(common::HttpClientPtr client) {
    const common::HttpResponse answer = co_await client->get(QStringLiteral("records/"));
    if (!answer.data.is_array()) throw std::runtime_error("not a list");
}

// A server thread that answers `route` with the JSON text `body`.
std::unique_ptr<ServerThread> serving(const QString& route, const QByteArray& body) {
    return std::make_unique<ServerThread>([&](FakeHttpServer& s) {
        FakeReply reply = FakeReply::text(200, body);
        reply.contentType = "application/json";
        s.on("GET", route, reply);
    });
}

void BM_LongAnswerThroughTheClient(benchmark::State& state) {
    const QByteArray body = QByteArray::fromStdString(records(kAnswerBytes).dump());
    const auto server = serving(QStringLiteral("/records/"), body);
    auto client = common::NetworkUtil::buildDio({}, server->baseUrl());
    measure(state, [&] { return readAndDrop(client); });
    state.counters["answer_mb"] = double(body.size()) / 1e6;
}

QCoro::Task<> readPage(conversation_data::ConversationApiService& service) {
    const auto page = co_await service.getMessages(QStringLiteral("conv-1"), 50, std::nullopt);
    if (!page.results || page.results->isEmpty()) throw std::runtime_error("no messages");
}

void BM_LongChatPage(benchmark::State& state) {
    const QByteArray body = QByteArray::fromStdString(messagesPage(kAnswerBytes).dump());
    const auto server = serving(QStringLiteral("/api/conversations/conv-1/messages/"), body);
    conversation_data::ConversationApiService service(common::NetworkUtil::buildDio({}, server->baseUrl()));
    measure(state, [&] { return readPage(service); });
    state.counters["answer_mb"] = double(body.size()) / 1e6;
}

BENCHMARK(BM_LongAnswerThroughTheClient)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_LongChatPage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace

int main(int argc, char** argv) { return testing_support::runBenchmarks<QCoreApplication>(argc, argv); }
