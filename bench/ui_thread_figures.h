#pragma once

// What the paging benchmarks measure of the UI thread and the process.
#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

namespace bench_support {

// The calling thread's CPU time.
inline double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

inline double residentMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// The heap in use (what was freed but not given back to the system counts no more).
inline double heapInUseMiB() { return double(mallinfo2().uordblks) / (1024.0 * 1024.0); }

// Runs the event loop until `done` holds, sleeping while no event comes
// (a busy loop would count as the UI thread's time); false after `timeout`.
inline bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    QElapsedTimer clock;
    clock.start();
    QTimer wake;
    wake.start(10);
    while (!done()) {
        if (clock.elapsed() > timeout.count()) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

inline double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size())))];
}

// The mean of the `count` values up to `end` (one past the last).
inline double meanBefore(const std::vector<double>& values, size_t end, size_t count = 10) {
    const size_t from = end > count ? end - count : 0;
    double sum = 0;
    for (size_t i = from; i < end; ++i) sum += values[i];
    return end > from ? sum / double(end - from) : 0;
}

// The figures of a list paged deep, from the UI thread's time of each page:
// the mean of the first ten pages, of the ten up to pages 100 and 1,000 where
// it went that far and of the last ten, and the 99th percentile.
inline void reportPageTimes(benchmark::State& state, const std::vector<double>& cpu) {
    state.counters["page_ms_first_10"] = meanBefore(cpu, std::min<size_t>(10, cpu.size()));
    for (const int mark : {100, 1000})
        if (size_t(mark) <= cpu.size())
            state.counters["page_ms_at_" + std::to_string(mark)] = meanBefore(cpu, size_t(mark));
    state.counters["page_ms_last_10"] = meanBefore(cpu, cpu.size());
    state.counters["page_ms_p99"] = percentile(cpu, 0.99);
}

}  // namespace bench_support
