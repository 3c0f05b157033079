// The recruiting task list: a page of 500 tasks read and mapped to entities
// (aim 5 ms); the next page of 50 tasks taken into a
// list of 5,000 (aim 1 ms); 1,000 pages of 50 taken in one after another,
// whose cost per page must not grow with the list; and the painted list of
// 2,000 tasks: its first frame after the answer (aim 50 ms) and one frame
// while it scrolls (aim 8 ms). The candidate page: the first frame after the
// answer of a candidate with 12 stages, 40 tags and 300 documents (aim
// 50 ms), and its tasks tab taking in a page of 25 tasks (aim 5 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QScrollBar>

#include "common/service_locator.h"
#include "frame_checks.h"
#include "hrm/controllers/hrm_tasks_controller.h"
#include "hrm/pages/hrm_candidate_page.h"
#include "hrm/pages/hrm_candidate_tasks_tab.h"
#include "hrm/widgets/hrm_task_row.h"
#include "hrm_data/dto/hrm_mappers.h"
#include "hrm_domain/di/hrm_domain_module.h"
#include "hrm_domain/repositories/candidates_repository.h"
#include "hrm_domain/repositories/tasks_repository.h"
#include "shared/framework/controller.h"
#include "shared/theme/screen_scale.h"
#include "testing/await.h"
#include "testing/benchmark_main.h"

namespace {

using common::Json;
using namespace hrm_domain;

// One task as the HR service writes it, with every nested record.
Json taskJson(qint64 id) {
    const bool done = id % 4 == 0;
    return Json{{"id", id},
                {"account", "northwind"},
                {"title", "Phone screen with candidate " + std::to_string(id)},
                {"repeated", 0},
                {"description", id % 3 ? Json("Notes are in the candidate's file.") : Json(nullptr)},
                {"comment", nullptr},
                {"type", {{"id", id % 4 + 1}, {"name", "Interview"}}},
                {"status", done ? "done" : "in_progress"},
                {"owner", {{"id", "sso-demo-1"}, {"name", "Ana Petrescu"}, {"photo", {{"file", nullptr}}}}},
                {"candidate", {{"id", id % 50 + 1}, {"name", "Mara Ionescu"}}},
                {"priority", {{"id", 3}, {"name", "High"}, {"color", "#C9372C"}}},
                {"deadline", "2025-03-07T09:30:00Z"},
                {"completed_at", done ? Json("2025-03-06T16:45:12.345Z") : Json(nullptr)},
                {"email_recipient", nullptr},
                {"waiting_count", 0},
                {"remind", id % 2 == 0},
                {"calendar_task_id", nullptr},
                {"created_by", {{"id", "sso-demo-2"}, {"name", "Lee Moran"}, {"photo", nullptr}}},
                {"created_at", "2025-02-10T08:15:00Z"},
                {"modified_at", "2025-02-11T10:00:00.123456Z"}};
}

QByteArray pageBytes(qint64 tasks) {
    Json results = Json::array();
    for (qint64 id = 1; id <= tasks; ++id) results.push_back(taskJson(id));
    const Json page = {{"count", 5000}, {"next", 2}, {"previous", nullptr}, {"results", results}};
    return QByteArray::fromStdString(page.dump());
}

// The reader and the mapping, on the answer as the HTTP client hands it on
// (decoded JSON): the aim of 5 ms.
void BM_PageOf500TasksReadAndMapped(benchmark::State& state) {
    const Json json = common::parseJson(pageBytes(500));
    for (auto _ : state) {
        const TasksPageEntity page = hrm_data::toEntity(hrm_data::TasksPageApiDto::fromJson(json));
        benchmark::DoNotOptimize(page.tasks.size());
    }
}
BENCHMARK(BM_PageOf500TasksReadAndMapped)->Unit(benchmark::kMillisecond);

// The same from the answer's bytes, with the JSON decoding the HTTP client
// does before, for comparison.
void BM_PageOf500TasksDecodedReadAndMapped(benchmark::State& state) {
    const QByteArray bytes = pageBytes(500);
    for (auto _ : state) {
        const TasksPageEntity page = hrm_data::toEntity(hrm_data::TasksPageApiDto::fromJson(common::parseJson(bytes)));
        benchmark::DoNotOptimize(page.tasks.size());
    }
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_PageOf500TasksDecodedReadAndMapped)->Unit(benchmark::kMillisecond);

// Answers at once with the page it was given for the next call.
class ReadyTasksRepository : public TasksRepository {
public:
    TasksPageEntity next;
    QCoro::Task<common::Result<TasksPageEntity>> getTasks(HrmTasksFilter, std::optional<qint64>) override {
        co_return next;
    }
    QCoro::Task<common::Result<std::optional<TaskEntity>>> createTask(HrmNewTask) override {
        co_return std::optional<TaskEntity>();
    }
    QCoro::Task<common::Result<QList<HrmOptionEntity>>> getOptions(HrmOptionKind) override {
        co_return QList<HrmOptionEntity>{};
    }
};

QList<TaskEntity> mappedTasks(qint64 firstId, qint64 count) {
    QList<TaskEntity> tasks;
    for (qint64 id = firstId; id < firstId + count; ++id)
        tasks << hrm_data::toEntity(hrm_data::TaskApiDto::fromJson(taskJson(id)));
    return tasks;
}

struct ListedController {
    ListedController() {
        auto& locator = common::ServiceLocator::instance();
        locator.reset();
        locator.registerSingleton<TasksRepository>(repository);
        configureHrmDomainDependencies(locator);
    }
    ~ListedController() { common::ServiceLocator::instance().reset(); }

    // The first page: `tasks` listed, more to come. The list holds its own
    // copy, as after a real answer, so that appending to it copies nothing.
    void list(const QList<TaskEntity>& tasks) {
        repository->next = {qint64(tasks.size()) * 2, 2, std::nullopt, tasks};
        repository->next.tasks.detach();
        testing_support::await(controller.load());
        repository->next = {};
    }
    std::optional<bool> more(const QList<TaskEntity>& page, std::optional<qint64> next) {
        repository->next = {0, next, std::nullopt, page};
        return testing_support::await(controller.loadMore());
    }

    std::shared_ptr<ReadyTasksRepository> repository = std::make_shared<ReadyTasksRepository>();
    hrm::HrmTasksController controller;
};

void BM_LoadMoreOf50Into5000(benchmark::State& state) {
    ListedController c;
    const QList<TaskEntity> listed = mappedTasks(1, 5000);
    const QList<TaskEntity> page = mappedTasks(5001, 50);
    for (auto _ : state) {
        state.PauseTiming();
        c.list(listed);
        state.ResumeTiming();
        if (c.more(page, 3) != true) state.SkipWithError("the page was not taken in");
    }
    if (c.controller.tasks.size() != 5050) state.SkipWithError("the list does not hold 5,050 tasks");
}
BENCHMARK(BM_LoadMoreOf50Into5000)->Unit(benchmark::kMicrosecond);

// From an empty list to 50,000 tasks, one page of 50 at a time; the time per
// page of the first and the last hundred pages tells whether it grows.
void BM_ThousandPagesOf50(benchmark::State& state) {
    ListedController c;
    QList<QList<TaskEntity>> pages;
    for (qint64 p = 0; p < 1000; ++p) pages << mappedTasks(p * 50 + 51, 50);
    double firstHundred = 0;
    double lastHundred = 0;
    for (auto _ : state) {
        state.PauseTiming();
        c.list(mappedTasks(1, 50));
        state.ResumeTiming();
        for (qint64 p = 0; p < 1000; ++p) {
            const auto started = std::chrono::steady_clock::now();
            c.more(pages[p], p + 3);
            const double spent =
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started).count();
            if (p < 100) firstHundred += spent;
            if (p >= 900) lastHundred += spent;
        }
    }
    if (c.controller.tasks.size() != 50'050) state.SkipWithError("the list does not hold 50,050 tasks");
    state.counters["us_per_page_first_100"] = firstHundred / 100 / double(state.iterations());
    state.counters["us_per_page_last_100"] = lastHundred / 100 / double(state.iterations());
}
BENCHMARK(BM_ThousandPagesOf50)->Unit(benchmark::kMillisecond)->Iterations(3);

// The answer of 2,000 tasks arrives: the list view takes the rows in and
// paints its first frame.
void BM_FirstFrameOf2000ListedTasks(benchmark::State& state) {
    shared::ScreenScale::instance().setViewSize(QSizeF(420, 820));
    const QList<TaskEntity> tasks = mappedTasks(1, 2000);
    int laidOut = 0;
    for (auto _ : state) {
        state.PauseTiming();
        shared::RxList<TaskEntity> list;
        hrm::HrmTaskListView view(&list);
        view.resize(420, 700);
        view.show();
        QCoreApplication::processEvents();
        QImage frame = blankFrame(view.viewport()->size());
        state.ResumeTiming();
        list.assignAll(tasks);
        view.doItemsLayout();
        view.viewport()->render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
        state.PauseTiming();
        if (view.taskModel()->rowCount() != 2000) state.SkipWithError("the list does not show 2,000 rows");
        if (!showsRows(frame)) state.SkipWithError("the first frame shows no rows");
        laidOut = view.taskModel()->laidOutCount();
        state.ResumeTiming();
    }
    state.counters["laid_out_rows"] = double(laidOut);
}
BENCHMARK(BM_FirstFrameOf2000ListedTasks)->Unit(benchmark::kMillisecond);

// One frame of the 2,000 rows while scrolling: each frame moves on by a
// screen's worth and paints the rows shown there.
void BM_ScrollFrameOf2000ListedTasks(benchmark::State& state) {
    shared::ScreenScale::instance().setViewSize(QSizeF(420, 820));
    shared::RxList<TaskEntity> list(mappedTasks(1, 2000));
    hrm::HrmTaskListView view(&list);
    view.resize(420, 700);
    view.show();
    view.doItemsLayout();
    // The batches after the first are placed while the event loop runs.
    if (!testing_support::processEventsUntil([&] { return view.verticalScrollBar()->maximum() > 150000; }))
        state.SkipWithError("the rows were not all placed");
    QImage frame = blankFrame(view.viewport()->size());
    QScrollBar* bar = view.verticalScrollBar();
    int offset = 0;
    for (auto _ : state) {
        offset = (offset + 640) % std::max(1, bar->maximum());
        bar->setValue(offset);
        view.viewport()->render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }

    if (!showsRows(frame)) state.SkipWithError("the frames show no rows");
    state.counters["laid_out_rows"] = double(view.taskModel()->laidOutCount());
}
BENCHMARK(BM_ScrollFrameOf2000ListedTasks)->Unit(benchmark::kMillisecond);

// Answers every candidate load at once with a failure, so that the page
// waits with its error card until the benchmark hands it the answer.
class ReadyCandidatesRepository : public CandidatesRepository {
public:
    QCoro::Task<common::Result<HrmCandidateEntity>> getCandidate(qint64) override {
        co_return common::makeFailure<common::ServerFailure>(std::optional<common::Json>(), 503);
    }
    QCoro::Task<common::Result<common::Unit>> advanceApplication(qint64) override { co_return common::Unit{}; }
    QCoro::Task<common::Result<common::Unit>> refuseApplication(qint64, std::optional<qint64>, QString) override {
        co_return common::Unit{};
    }
};

HrmCandidateEntity bigCandidate() {
    HrmCandidateEntity c;
    c.id = 17;
    c.fullName = QStringLiteral("Mara Ionescu");
    c.registrationNumber = QStringLiteral("CND-0017");
    c.email = QStringLiteral("mara.ionescu@mail.test");
    c.phone = QStringLiteral("+40 721 555 017");
    c.linkedinUrl = QStringLiteral("https://www.linkedin.com/in/mara-ionescu");
    c.gender = QStringLiteral("female");
    c.createdAt = common::DateTime::local(2025, 2, 3, 10, 0);
    c.source = QStringLiteral("Referral");
    c.owner = HrmPersonEntity{QStringLiteral("sso-demo-1"), QStringLiteral("Ana Petrescu"), std::nullopt};
    c.hiringManager = HrmPersonEntity{QStringLiteral("sso-demo-2"), QStringLiteral("Lee Moran"), std::nullopt};
    for (int i = 0; i < 40; ++i)
        c.tags.append({i, QStringLiteral("Tag %1").arg(i), i % 2 ? QStringLiteral("#2F6FED") : QString()});
    for (int i = 0; i < 300; ++i)
        c.documents.append({i, QStringLiteral("document-%1.pdf").arg(i), QStringLiteral("https://files.test/%1").arg(i),
                            common::DateTime::local(2025, 2, 4, 9, 0)});
    HrmApplicationEntity a;
    a.id = 31;
    a.jobTitle = QStringLiteral("Senior product designer");
    a.status = QStringLiteral("active");
    for (int i = 0; i < 12; ++i) a.stages.append({200 + i, QStringLiteral("Stage %1").arg(i + 1), std::nullopt});
    a.currentStageId = 205;
    c.application = a;
    return c;
}

// The candidate page in a phone-sized window, on repositories that answer at
// once; the controllers are gone with it.
struct ShownCandidatePage {
    ShownCandidatePage() {
        auto& locator = common::ServiceLocator::instance();
        locator.reset();
        locator.registerSingleton<TasksRepository>(tasks);
        locator.registerSingleton<CandidatesRepository>(candidates);
        configureHrmDomainDependencies(locator);
        window.resize(420, 820);
        page = new hrm::HrmCandidatePage(17, &window);
        page->resize(window.size());
        window.show();
        QCoreApplication::processEvents();
    }
    ~ShownCandidatePage() {
        delete page;
        shared::Controllers::reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        common::ServiceLocator::instance().reset();
    }
    // The window as it is painted now, its layouts brought up to date first.
    void paintFrame(QImage& frame) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        window.render(&frame);
    }

    std::shared_ptr<ReadyTasksRepository> tasks = std::make_shared<ReadyTasksRepository>();
    std::shared_ptr<ReadyCandidatesRepository> candidates = std::make_shared<ReadyCandidatesRepository>();
    QWidget window;
    hrm::HrmCandidatePage* page = nullptr;
};

// The candidate's answer arrives on a page that shows its progress: the
// sections take it in and the first frame is painted.
void BM_CandidateFirstFrame(benchmark::State& state) {
    shared::ScreenScale::instance().setViewSize(QSizeF(420, 820));
    const HrmCandidateEntity candidate = bigCandidate();
    for (auto _ : state) {
        state.PauseTiming();
        auto shown = std::make_unique<ShownCandidatePage>();
        QImage frame = blankFrame(shown->window.size());
        state.ResumeTiming();
        // What the controller does with the answer.
        shown->page->controller()->failed.set(false);
        shown->page->controller()->candidate.set(candidate);
        shown->paintFrame(frame);
        benchmark::DoNotOptimize(frame.constBits());
        state.PauseTiming();
        if (shown->page->shownState() != QLatin1String("candidate") || !showsRows(frame))
            state.SkipWithError("the candidate is not shown");
        shown.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CandidateFirstFrame)->Unit(benchmark::kMillisecond);

// The tasks tab takes in the answer of 25 tasks and paints its frame.
void BM_CandidateTabTakesIn25Tasks(benchmark::State& state) {
    shared::ScreenScale::instance().setViewSize(QSizeF(420, 820));
    const QList<TaskEntity> page = mappedTasks(1, 25);
    ShownCandidatePage shown;
    shown.page->controller()->failed.set(false);
    shown.page->controller()->candidate.set(bigCandidate());
    QImage frame = blankFrame(shown.window.size());
    shown.paintFrame(frame);
    hrm::HrmTasksController* tasks = shown.page->tasks();
    for (auto _ : state) {
        state.PauseTiming();
        tasks->tasks.clear();
        shown.paintFrame(frame);
        state.ResumeTiming();
        tasks->tasks.assignAll(page);
        shown.paintFrame(frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
    if (shown.page->tasksTab()->shownState() != QLatin1String("list")) state.SkipWithError("the tasks are not listed");
}
BENCHMARK(BM_CandidateTabTakesIn25Tasks)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return testing_support::runBenchmarks<QApplication>(argc, argv); }
