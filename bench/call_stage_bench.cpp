// The call stage's grid: placing 25 tiles (the most a desktop grid shows at
// once) in a full-HD window; it runs on every resize and every change of
// who is in the call, and must stay within 20 microseconds.
#include <benchmark/benchmark.h>

#include <QRectF>

#include "live_kit/calls/widgets/call_stage.h"

namespace {

void BM_GridOf25Tiles(benchmark::State& state) {
    const QRectF area(16, 68, 1888, 916);
    for (auto _ : state) benchmark::DoNotOptimize(live_kit::callGridBoxes(area, 25));
}
BENCHMARK(BM_GridOf25Tiles);

void BM_GridOf4Tiles(benchmark::State& state) {
    const QRectF area(16, 68, 928, 516);
    for (auto _ : state) benchmark::DoNotOptimize(live_kit::callGridBoxes(area, 4));
}
BENCHMARK(BM_GridOf4Tiles);

}  // namespace

BENCHMARK_MAIN();
