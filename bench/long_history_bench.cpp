// A long conversation paged from its newest message to its oldest: the real
// thread controller and chat list over the real chat data (HTTP client,
// wire records, repository, cache) against a fake chat service that holds
// 100,050 messages and answers on a thread of its own, so that the UI
// thread's figures hold only the program's own work.
//
// The list is scrolled towards its oldest row two wheel notches a frame, each
// frame painted; near the top it asks for the next 50 older messages.
// Measured: for every page the UI thread's CPU time from the request to the
// painted frame that has taken the page in (its answer read, mapped and
// merged, its rows built, the scroll position kept; aim: at most 4 ms at
// pages 10, 100, 1,000 and 2,000, the mean of the ten pages up to each, and
// flat within 2x from first to last); the wall time of every frame while
// paging, the scrolling ones and the one that takes a page in (p99 at most
// 16 ms); and the process's resident memory (at most 150 MiB at 2,000 pages).
//
// Beside it, the first screen of a conversation opened for the first time
// (nothing cached; aim: at most 50 ms), the long one and one of 20 messages.
//
// QUORVEL_BENCH_PAGES sets the number of pages (2,000 by default).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include "chat_data.h"
#include "common/http/api_hosts.h"
#include "common/service_locator.h"
#include "common/storage/secure_storage.h"
#include "conversation/controllers/messages_controller.h"
#include "conversation/controllers/use_case_thread_queries.h"
#include "conversation/di/conversation_module.h"
#include "conversation_data/di/conversation_data_module.h"
#include "conversation_domain/di/conversation_domain_module.h"
#include "service_thread.h"
#include "shared/framework/app_module.h"
#include "shared/framework/controller.h"
#include "shared/widgets/chat/chat_widget.h"
#include "super_data/data_module.h"
#include "testing/await.h"
#include "testing/benchmark_main.h"
#include "testing/fake_http_server.h"
#include "thread_engine.h"
#include "ui_thread_figures.h"

namespace {

using bench_support::cpuMs;
using bench_support::percentile;
using bench_support::residentMiB;
using bench_support::waitUntil;
using common::Json;
using testing_support::FakeReply;

// The newest page and 2,000 older ones.
constexpr qint64 kHistory = 100'050;
// A conversation of one screen.
constexpr qint64 kShortHistory = 20;
constexpr qint64 kPage = 50;
// Two notches of a mouse wheel.
constexpr qreal kWheelStep = 120;

int pagesToRun() {
    const int asked = qEnvironmentVariableIntValue("QUORVEL_BENCH_PAGES");
    return asked > 0 ? std::min<int>(asked, int(kHistory / kPage) - 1) : int(kHistory / kPage) - 1;
}

// The chat service of one conversation "c1" with kHistory messages, on a
// thread of its own.
class ChatService {
public:
    ChatService() : m_thread([this](testing_support::FakeHttpServer& http) { serve(http); }) {}
    QString baseUrl() const { return m_thread.baseUrl(); }
    // The pages of messages asked for so far.
    int pagesAsked() const { return m_pagesAsked.load(); }

private:
    void serve(testing_support::FakeHttpServer& http) {
        serveConversation(http, QStringLiteral("c1"), kHistory);
        serveConversation(http, QStringLiteral("short"), kShortHistory);
    }
    // A conversation of `history` messages, its newest read.
    void serveConversation(testing_support::FakeHttpServer& http, const QString& id, qint64 history) {
        const Json member{{"user", {{"sso_id", "user-0"}, {"display_name", "Person 0"}}}, {"last_read_seq", 0}};
        const QString base = QStringLiteral("/chat/api/conversations/") + id + u'/';
        http.on("GET", base,
                FakeReply::json(200, {{"id", id.toStdString()},
                                      {"kind", "group"},
                                      {"name", "History"},
                                      {"my_last_read_seq", history},
                                      {"members_preview", Json::array({member})}}));
        http.on("GET", base + QStringLiteral("pins/"), FakeReply::json(200, Json::array()));
        http.on("GET", base + QStringLiteral("members/"), FakeReply::json(200, Json::array({member})));
        http.on("POST", base + QStringLiteral("read/"), FakeReply::json(200, Json::object()));
        http.on("GET", base + QStringLiteral("messages/"), [this, history](const testing_support::RecordedRequest& r) {
            ++m_pagesAsked;
            const qint64 before =
                r.query.hasQueryItem("before_seq") ? r.query.queryItemValue("before_seq").toLongLong() : history + 1;
            const qint64 high = std::min(history, before - 1);
            const qint64 low = std::max<qint64>(1, high - kPage + 1);
            Json list = Json::array();
            for (qint64 seq = high; seq >= low; --seq) list.push_back(thread_engine::wireMessage(seq, false));
            return FakeReply::json(200, {{"results", list}, {"has_more", low > 1}});
        });
    }

    std::atomic<int> m_pagesAsked{0};
    bench_support::ServiceThread m_thread;
};

// The chat data over the service, the thread controller and its list in a
// window, on a cache of its own (empty at first).
struct History {
    explicit History(bool openLongHistory = true) {
        conversation::configureDependencies(locator);
        locator.registerSingleton<conversation::ThreadQueries>(
            std::make_shared<conversation::UseCaseThreadQueries>(locator));
        shared::Controllers::putAs<shared::ICurrentUserProvider>(std::make_unique<thread_engine::Me>());

        controller =
            shared::Controllers::put(std::make_unique<conversation::MessagesController>(), QStringLiteral("c1:bench"));
        shared::ChatWidget::Options o;
        o.rowStore = &controller->rowStore;
        o.currentUserId = QStringLiteral("user-0");
        o.isPeopleChat = true;
        o.isDesktop = true;
        QPointer<conversation::MessagesController> c(controller);
        o.onLoadOlder = [c]() -> QCoro::Task<> {
            if (c) co_await c->loadOlderMessages();
        };
        o.senderNameOf = [c](const shared::ChatRow& row) { return c ? c->senderName(row.authorId) : std::nullopt; };
        list = std::make_unique<shared::ChatWidget>(o);
        list->resize(900, 800);
        list->show();
        if (!openLongHistory) return;
        controller->initMessages(QStringLiteral("c1"));
        testing_support::processEventsUntil(
            [this] { return !controller->isLoading.value() && controller->rowStore.size() > 0; });
    }
    ~History() { list.reset(); }

    ChatService service;
    bench_support::ChatData data{service.baseUrl()};
    common::ServiceLocator& locator = data.locator;
    conversation::MessagesController* controller = nullptr;
    std::unique_ptr<shared::ChatWidget> list;
};

// Times every event the event loop hands out (not the ones sent from inside
// another): the longest is the UI thread's longest stall.
class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;
    static inline double longestMs = 0;

    bool notify(QObject* receiver, QEvent* event) override {
        // The service's thread and events sent from inside another go uncounted.
        if (m_depth > 0 || QThread::currentThread() != thread()) return QApplication::notify(receiver, event);
        ++m_depth;
        QElapsedTimer timer;
        timer.start();
        const bool done = QApplication::notify(receiver, event);
        longestMs = std::max(longestMs, double(timer.nsecsElapsed()) / 1e6);
        --m_depth;
        return done;
    }

private:
    int m_depth = 0;
};

// The first screen of a conversation opened for the first time, nothing of
// it cached: from opening it to the painted frame that shows its newest page
// (aim: at most 50 ms), for the long history (range 1) and for a
// conversation of one screen (range 0). The UI thread's CPU time is counted
// beside the clock's.
void BM_FirstScreenOpenedForTheFirstTime(benchmark::State& state) {
    const QString id = state.range(0) ? QStringLiteral("c1") : QStringLiteral("short");
    std::vector<double> cpu;
    for (auto _ : state) {
        History history(false);
        conversation::MessagesController& controller = *history.controller;
        QCoreApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        const double startCpu = cpuMs();
        controller.initMessages(id);
        if (!waitUntil([&] { return controller.rowStore.size() > 0; }, std::chrono::seconds(10))) {
            state.SkipWithError("the conversation did not open");
            break;
        }
        history.list->repaint();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        cpu.push_back(cpuMs() - startCpu);
    }
    state.counters["ui_cpu_ms_median"] = percentile(cpu, 0.5);
}
BENCHMARK(BM_FirstScreenOpenedForTheFirstTime)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(15)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_PagingTheWholeHistory(benchmark::State& state) {
    const int pages = pagesToRun();
    for (auto _ : state) {
        History history;
        conversation::MessagesController& controller = *history.controller;
        shared::ChatWidget& list = *history.list;
        std::vector<double> cpu;
        std::vector<double> frames;
        std::vector<double> frameCpus;
        std::vector<double> intakeFrames;
        int paged = 0;
        while (paged < pages) {
            const QString oldest = controller.rowStore.rows().first().id;
            const int asked = history.service.pagesAsked();
            // Up towards the oldest row held, a wheel step a frame, until the list asks for the page.
            for (int step = 0; step < 2000 && history.service.pagesAsked() == asked; ++step) {
                QElapsedTimer frame;
                frame.start();
                const double frameCpu = cpuMs();
                list.scrollBy(-kWheelStep);
                list.repaint();
                frames.push_back(double(frame.nsecsElapsed()) / 1e6);
                frameCpus.push_back(cpuMs() - frameCpu);
                // The request leaves on the next turn of the event loop at the latest.
                QCoreApplication::processEvents();
            }
            // Taking it in: what the UI thread does from the request to the frame that shows it.
            const double startCpu = cpuMs();
            TimedApplication::longestMs = 0;
            if (!waitUntil([&] { return controller.rowStore.rows().first().id != oldest; }, std::chrono::seconds(10))) {
                state.SkipWithError("the list stopped paging");
                break;
            }
            QElapsedTimer frame;
            frame.start();
            list.repaint();
            const double intakeFrame = std::max(TimedApplication::longestMs, double(frame.nsecsElapsed()) / 1e6);
            frames.push_back(intakeFrame);
            intakeFrames.push_back(intakeFrame);
            cpu.push_back(cpuMs() - startCpu);
            ++paged;
            for (const int mark : {10, 100, 1000, 2000})
                if (paged == mark) {
                    const std::string at = std::to_string(mark);
                    state.counters["page_ms_at_" + at] = bench_support::meanBefore(cpu, size_t(paged));
                    state.counters["rss_mib_at_" + at] = residentMiB();
                }
        }
        state.counters["pages"] = paged;
        state.counters["page_ms_p99"] = percentile(cpu, 0.99);
        state.counters["frame_ms_p99"] = percentile(frames, 0.99);
        state.counters["frame_ms_worst"] = percentile(frames, 1.0);
        state.counters["scroll_frame_cpu_ms_p99"] = percentile(frameCpus, 0.99);
        state.counters["intake_frame_ms_p99"] = percentile(intakeFrames, 0.99);
        state.counters["rows_held"] = double(controller.rowStore.size());
        state.counters["rss_mib_end"] = residentMiB();
    }
}
BENCHMARK(BM_PagingTheWholeHistory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return testing_support::runBenchmarks<TimedApplication>(argc, argv); }
