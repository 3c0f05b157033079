// How soon a call's window paints its first frame after a press on "call"
// (CallsAppRouter::openCallPage), against a fake chat service and fake rooms
// (aim: at most 300 ms). The calls end-to-end test prints the same figure
// with the real room client and the stand-in SFU.
//
// Measured on 15 cores under a load of about 22, RelWithDebInfo: the worst of
// ten first frames 9.4 ms.
#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <optional>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "call_screen_fixture.h"
#include "common/logger.h"
#include "live_kit/routing/calls_app_router.h"
#include "testing/benchmark_main.h"
#include "testing/test_environment.h"

namespace {

// The first paint of any widget in a window that holds a call page.
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !ms)
            if (auto* widget = qobject_cast<QWidget*>(watched);
                widget && widget->window()->findChild<live_kit::CallPage*>())
                ms = double(clock.nsecsElapsed()) / 1e6;
        return QObject::eventFilter(watched, event);
    }
    QElapsedTimer clock;
    std::optional<double> ms;
};

void BM_CallWindowFirstFrame(benchmark::State& state) {
    auto quiet = common::setLogSink([](const QString&) {});
    double worst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        live_kit::testing::CallScreenFixture f;
        FirstPaint watch;
        qApp->installEventFilter(&watch);
        state.ResumeTiming();
        watch.clock.start();
        live_kit::CallsAppRouter::openCallPage(QStringLiteral("conv-1"), QStringLiteral("Design"), false);
        if (!testing_support::processEventsUntil([&] { return watch.ms.has_value(); }, std::chrono::seconds(10))) {
            state.SkipWithError("the call window painted nothing");
            break;
        }
        state.PauseTiming();
        qApp->removeEventFilter(&watch);
        worst = std::max(worst, *watch.ms);
        state.ResumeTiming();
    }
    state.counters["first_frame_worst_ms"] = worst;
    state.counters["aim_ms"] = 300;
    common::setLogSink(std::move(quiet));
}
BENCHMARK(BM_CallWindowFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir hosts;
    testing_support::isolateTestEnvironment(hosts.path());
    return testing_support::runBenchmarks<QApplication>(argc, argv);
}
