// The live calls and the call history: `joinable` for one conversation row
// with 500 live calls held (aim: at most 2 µs, a lookup), a call frame
// through the register with 1,000 join buttons on screen (only its
// conversation's button asks again), and scrolling a history of 2,000
// calls one row at a time, each step painted (aim: at most 8 ms a frame).
// Beside them, the call history paged deep: the real controller and its
// painted view over a fake calls service that answers a page of 20 calls at
// once, 1,000 pages, the view at its end before each; the UI thread's CPU time
// from asking for a page to the painted frame, the mean of the first ten
// pages and of the ten up to pages 100 and 1,000 (aim: flat within 2x).
// Measured on the shared 8-core machine (load about 7, tests running beside
// it): `joinable` 59 ns; a call frame 0.35 ms; a scroll step 3.0 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include "call_domain/usecases/call_use_cases.h"
#include "common/service_locator.h"
#include "conversation/calls/live_calls.h"
#include "conversation_screens/calls/live_call_views.h"
#include "conversation_screens/pages/calls/calls_page.h"
#include "testing/await.h"
#include "testing/benchmark_main.h"
#include "ui_thread_figures.h"

namespace {

using call_domain::CallEntity;
using call_domain::CallParticipantEntity;
using call_domain::CallParticipantState;
using call_domain::CallStatus;

CallEntity liveCall(int i) {
    CallEntity c;
    c.id = QStringLiteral("call-%1").arg(i);
    c.conversationId = QStringLiteral("conv-%1").arg(i);
    c.status = i % 2 ? CallStatus::active : CallStatus::ringing;
    for (int p = 0; p < 4; ++p) {
        CallParticipantEntity member;
        member.user.ssoId = QStringLiteral("user-%1").arg(p);
        member.state = p == 0 ? CallParticipantState::joined : CallParticipantState::left;
        c.participants << member;
    }
    return c;
}

void BM_JoinableForARow(benchmark::State& state) {
    conversation::LiveCalls::stop();
    for (int i = 0; i < 500; ++i) conversation::LiveCalls::_put(liveCall(i * 2));
    const QString me = QStringLiteral("user-3");
    QStringList rows;
    for (int i = 0; i < 1000; ++i) rows << QStringLiteral("conv-%1").arg(i);
    int index = 0;
    int found = 0;
    for (auto _ : state) {
        found += conversation::LiveCalls::joinable(rows[index], me).has_value();
        index = (index + 1) % rows.size();
    }
    benchmark::DoNotOptimize(found);
    conversation::LiveCalls::stop();
}
BENCHMARK(BM_JoinableForARow)->Unit(benchmark::kNanosecond);

void BM_ACallFrameWithAThousandJoinButtons(benchmark::State& state) {
    conversation::LiveCalls::stop();
    QWidget window;
    for (int i = 0; i < 1000; ++i)
        new conversation::LiveCallJoinButton(QStringLiteral("conv-%1").arg(i), QStringLiteral("Title"), {}, &window);
    int i = 0;
    for (auto _ : state) {
        CallEntity c = liveCall(i % 1000);
        c.status = i % 2000 < 1000 ? CallStatus::active : CallStatus::ended;
        conversation::LiveCalls::_put(c);
        ++i;
    }
    conversation::LiveCalls::stop();
}
BENCHMARK(BM_ACallFrameWithAThousandJoinButtons)->Unit(benchmark::kMicrosecond);

CallEntity pastCall(int i) {
    CallEntity c = liveCall(i);
    c.status = CallStatus::ended;
    return c;
}

conversation::CallHistoryView::Row historyRow(const CallEntity& c) {
    return conversation::CallHistoryView::Row{c.id + QStringLiteral(" and the others of that call"),
                                              QStringLiteral("Outgoing · 12:40"),
                                              conversation::CallOutcome::outgoing,
                                              true,
                                              QStringLiteral("3 Feb"),
                                              std::nullopt,
                                              std::nullopt};
}

void BM_ScrollingTwoThousandCalls(benchmark::State& state) {
    QList<CallEntity> calls;
    for (int i = 0; i < 2000; ++i) calls << pastCall(i);
    conversation::CallHistoryView view(historyRow, QStringLiteral("calls_empty"));
    view.resize(600, 900);
    view.show();
    view.setLoading(false);
    view.setCalls(calls);
    QScrollBar* bar = view.verticalScrollBar();
    QImage frame(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        bar->setValue(bar->value() + conversation::CallHistoryView::kRowHeight >= bar->maximum()
                          ? 0
                          : bar->value() + conversation::CallHistoryView::kRowHeight);
        QPainter painter(&frame);
        view.viewport()->render(&painter);
    }
}
BENCHMARK(BM_ScrollingTwoThousandCalls)->Unit(benchmark::kMillisecond);

constexpr int kCallPage = 20;

// The calls service: the next 20 calls after any cursor, answered at once.
class PagedCalls : public call_domain::GetCallsUseCase {
public:
    PagedCalls() : call_domain::GetCallsUseCase(nullptr) {}
    QCoro::Task<common::Result<call_domain::CallsPageEntity>> call(call_domain::GetCallsUseCaseParams params) override {
        const int from = params.cursor ? params.cursor->toInt() : 0;
        call_domain::CallsPageEntity page;
        for (int i = from; i < from + kCallPage; ++i) page.calls << pastCall(i);
        page.nextCursor = QString::number(from + kCallPage);
        co_return page;
    }
};

void BM_PagingTheCallHistoryDeep(benchmark::State& state) {
    constexpr int kPages = 1'000;
    common::ServiceLocator::instance().registerSingleton<call_domain::GetCallsUseCase>(std::make_shared<PagedCalls>());
    for (auto _ : state) {
        conversation::CallsController controller;
        conversation::CallsTab& tab = controller.allTab;
        testing_support::await(controller.refreshTab(tab));
        conversation::CallHistoryView view(historyRow, QStringLiteral("calls_empty"));
        view.showCalls(tab.calls, &controller);
        view.resize(420, 800);
        view.show();
        view.setLoading(false);
        QScrollBar* bar = view.verticalScrollBar();
        std::vector<double> cpu;
        for (int paged = 0; paged < kPages; ++paged) {
            bar->setValue(bar->maximum());
            view.viewport()->repaint();
            const double start = bench_support::cpuMs();
            testing_support::await(controller.loadMore(tab));
            view.viewport()->repaint();
            cpu.push_back(bench_support::cpuMs() - start);
        }
        state.counters["page_ms_first_10"] = bench_support::meanBefore(cpu, 10);
        state.counters["page_ms_at_100"] = bench_support::meanBefore(cpu, 100);
        state.counters["page_ms_at_1000"] = bench_support::meanBefore(cpu, cpu.size());
        state.counters["calls_held"] = double(tab.calls.size());
    }
}
BENCHMARK(BM_PagingTheCallHistoryDeep)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return testing_support::runBenchmarks<QApplication>(argc, argv); }
