// Reading the interface language's translation table from the program's
// files, as start-up does before its first page and a language switch does:
// English alone (the default) and Russian over English (the largest file,
// with its own plural forms).
//
// Measured (15 cores, load 7 to 9 while other tests ran, two runs of five
// repetitions each, medians): reading each file into a tree of the program's
// ordered JSON objects, which look for a key among all those before it, and
// then looking each English key up in the language's tree, took 3.3 to 4.2 ms
// for English and 4.9 to 6.9 ms for Russian. With an index of the language's
// keys, 2.0 to 2.1 and 3.8 to 4.3 ms. Reading the files' top level as it
// streams by, with no tree, 1.0 to 1.3 and 2.0 to 2.5 ms.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "shared/framework/translations.h"
#include "testing/benchmark_main.h"

namespace {

void BM_ReadingTheTranslationTable(benchmark::State& state, const char* language) {
    const QString code = QString::fromLatin1(language);
    qsizetype keys = 0;
    for (auto _ : state) {
        const auto table = shared::LocalizationLoader::instance().load(code);
        keys = table.size();
        benchmark::DoNotOptimize(table.constData());
    }
    if (keys == 0) state.SkipWithError("no translation table: run from build/bin");
    state.counters["keys"] = double(keys);
}
BENCHMARK_CAPTURE(BM_ReadingTheTranslationTable, en, "en")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadingTheTranslationTable, ru, "ru")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return testing_support::runBenchmarks<QCoreApplication>(argc, argv); }
