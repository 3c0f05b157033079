#pragma once

#include <benchmark/benchmark.h>

namespace testing_support {

// The main of a benchmark program: the Qt application the code under
// measure needs (QCoreApplication, or QApplication for widgets), then
// every benchmark the command line selects.
template <class Application>
int runBenchmarks(int argc, char** argv) {
    Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace testing_support
