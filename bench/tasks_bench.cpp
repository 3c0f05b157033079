// The task lists: 20 pages of 50 task-service tasks made into rows, the
// completed ones dropped, grouped by due period and searched (budget 10 ms);
// one frame of a 1,000-row task list painted (budget 8 ms).
//
// Measured (15 cores shared, load 16 to 17, medians of 3): the 20 pages took
// 8.6 ms while every row read the clock for its period (and the clock reads
// the system's time zone file each time, three times a row); with today read
// once a list, 3.8 ms. A frame of the list: 1.9 to 2.0 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QScrollBar>

#include "presentation/tasks/task_controller.h"
#include "presentation/tasks/task_list_controller.h"
#include "presentation/tasks/task_row_delegate.h"
#include "shared/framework/translations.h"
#include "testing/await.h"
#include "testing/benchmark_main.h"

namespace {

using namespace presentation;

constexpr int kPages = 20;
constexpr int kPerPage = 50;

// 1,000 tasks over every period, status and priority; one in nine completed.
QList<tms_domain::TaskEntity> pagesOfTasks() {
    const char* const priorities[] = {"urgent", "high", "normal", "low"};
    const char* const states[] = {"unstarted", "started", "review", "done"};
    QList<tms_domain::TaskEntity> tasks;
    tasks.reserve(kPages * kPerPage);
    const QDate today = QDate::currentDate();
    for (int i = 0; i < kPages * kPerPage; ++i) {
        tms_domain::TaskEntity t;
        t.id = i + 1;
        t.key = QStringLiteral("SPR-%1").arg(i + 1);
        t.title = QStringLiteral("Task number %1 of the spring launch plan").arg(i + 1);
        t.status = tms_domain::TaskStatusEntity{i % 4, QStringLiteral("Status %1").arg(i % 4),
                                                QString::fromLatin1(states[i % 4])};
        t.priority = QString::fromLatin1(priorities[i % 4]);
        if (i % 7 != 0) {
            const QDate day = today.addDays(i % 21 - 7);
            t.dueDate = i % 3 == 0 ? common::DateTime::local(day.year(), day.month(), day.day(), 14, 30)
                                   : common::DateTime::local(day.year(), day.month(), day.day());
        }
        t.isCompleted = i % 9 == 0;
        tasks << t;
    }
    return tasks;
}

void BM_TwentyPagesMappedFilteredAndGrouped(benchmark::State& state) {
    const QList<tms_domain::TaskEntity> tasks = pagesOfTasks();
    TaskController controller;
    controller.search.set(QStringLiteral("launch plan"));
    for (auto _ : state) {
        const QList<TaskRow> rows = TaskListController::rowsOf(tasks);
        controller.tasks.assignAll(rows);
        const QList<TaskRow> found = controller.visibleTasks();
        benchmark::DoNotOptimize(found.size());
    }
}
BENCHMARK(BM_TwentyPagesMappedFilteredAndGrouped)->Unit(benchmark::kMillisecond);

// One frame of a laid-out list of 1,000 rows: only the visible rows paint.
void BM_ThousandRowListPaintsAFrame(benchmark::State& state) {
    shared::Translations::instance().setLocale(QStringLiteral("en"), QStringLiteral("en"));
    TaskRowsView view;
    view.resize(720, 900);
    QList<TaskRow> rows;
    for (const auto& task : pagesOfTasks()) rows << makeTaskRow(TaskListController::fromTms(task));
    view.setRows(groupedByPeriod(rows));
    view.show();
    // The rows are laid out in batches: wait for the last one.
    const QModelIndex last = view.rowsModel()->index(view.rowsModel()->rowCount() - 1);
    testing_support::processEventsUntil([&] { return view.visualRect(last).isValid(); });
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum() / 2);
    QCoreApplication::processEvents();
    QImage frame(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        frame.fill(Qt::white);
        view.viewport()->render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["rows"] = view.rowsModel()->rowCount();
    // The frame shows rows from the middle of the list.
    state.counters["firstShown"] = view.indexAt(QPoint(10, 10)).row();
}
BENCHMARK(BM_ThousandRowListPaintsAFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return testing_support::runBenchmarks<QApplication>(argc, argv); }
