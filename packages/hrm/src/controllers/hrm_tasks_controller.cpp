/*
 * Keeps a paged, filtered list of tasks, optionally for one candidate, and creates new ones. A
 * filter change goes through setFilters, which empties the list and starts load() for the first
 * page; loadMore() then appends pages by the cursor in m_nextPage. Both share m_requestSeq, which
 * only load() raises, so a new first page makes a running loadMore() void but never the reverse.
 * m_listedIds mirrors the ids in tasks to keep rows unique.
 */
#include "hrm/controllers/hrm_tasks_controller.h"

#include "common/detach.h"
#include "common/guard.h"
#include "hrm_domain/usecases/create_task_use_case.h"
#include "hrm_domain/usecases/get_task_filter_options_use_case.h"
#include "hrm_domain/usecases/get_tasks_use_case.h"

namespace hrm {

using namespace hrm_domain;

namespace {

// No option and an option without a numeric id both give none, which leaves that filter unset.
std::optional<qint64> decimalKey(const std::optional<HrmOptionEntity>& option) {
    return option ? option->intId() : std::nullopt;
}

std::optional<QString> keyOf(const std::optional<HrmOptionEntity>& option) {
    if (!option) return std::nullopt;
    return option->key;
}

}  // namespace

// A null timer is replaced by a QtOneShotTimer, so m_searchTimer is never null and is used without
// a check.
HrmTasksController::HrmTasksController(std::optional<qint64> candidateId, std::unique_ptr<OneShotTimer> searchTimer,
                                       QObject* parent)
    : BaseGetXController(parent),
      candidateId(candidateId),
      m_searchTimer(searchTimer ? std::move(searchTimer) : std::make_unique<QtOneShotTimer>()) {}

void HrmTasksController::onInit() {
    BaseGetXController::onInit();
    common::detach(load(), QStringLiteral("loading the HR tasks"));
}

void HrmTasksController::onClose() {
    // The pending callback captures this, so it must not fire once the controller is closed.
    m_searchTimer->cancel();
    BaseGetXController::onClose();
}

HrmTasksFilter HrmTasksController::filter() const {
    HrmTasksFilter f;
    f.completed = completed.value();
    f.ownerKey = keyOf(assignee.value());
    f.createdByKey = keyOf(author.value());
    f.deadlineFrom = deadlineFrom.value();
    f.deadlineTo = deadlineTo.value();
    f.typeId = decimalKey(taskType.value());
    f.priorityId = decimalKey(priority.value());
    f.candidateId = candidateId;
    if (!search.value().isEmpty()) f.search = search.value();
    return f;
}

// The search text and the fixed candidateId do not count as filters here.
bool HrmTasksController::hasFilters() const {
    return completed.value().has_value() || assignee.value().has_value() || moreFiltersCount() >= 1;
}

int HrmTasksController::moreFiltersCount() const {
    int count = 0;
    if (author.value()) ++count;
    // The two ends of the deadline range count as one filter: an author plus both dates gives 2.
    if (deadlineFrom.value() || deadlineTo.value()) ++count;
    if (taskType.value()) ++count;
    if (priority.value()) ++count;
    return count;
}

QCoro::Task<> HrmTasksController::load() {
    const int seq = ++m_requestSeq;
    loading.set(true);
    auto alive = common::guard(this);
    const auto useCase = getUseCase<GetTasksUseCase>();
    const auto result = co_await useCase->call({std::nullopt, filter()});
    // A newer first-page load has the last word, and sets `loading` itself.
    if (!alive || m_requestSeq != seq) co_return;
    loading.set(false);
    if (result.isLeft()) {
        // The failure is reported only when there are no rows to keep showing; after setFilters
        // the list is empty, so a failed load then does report it.
        failed.set(tasks.isEmpty());
        co_return;
    }
    const TasksPageEntity& page = result.right();
    failed.set(false);
    total.set(page.count);
    m_nextPage = page.next;
    replaceTasks(page.tasks);
}

// True means a page was taken in, false that there is no further page, and none that the request
// failed or a newer load() overtook it. On failure m_nextPage stays, so the next call asks for the
// same page again.
QCoro::Task<std::optional<bool>> HrmTasksController::loadMore() {
    if (!m_nextPage) co_return false;
    const int seq = m_requestSeq;
    auto alive = common::guard(this);
    const auto useCase = getUseCase<GetTasksUseCase>();
    const auto result = co_await useCase->call({m_nextPage, filter()});
    if (!alive || m_requestSeq != seq || result.isLeft()) co_return std::nullopt;
    const TasksPageEntity& page = result.right();
    m_nextPage = page.next;
    total.set(page.count);
    // Differing sizes show that the id set no longer mirrors the list, so it is rebuilt before it
    // is used to filter.
    if (m_listedIds.size() != tasks.size()) {
        m_listedIds.clear();
        for (const TaskEntity& task : tasks.value()) m_listedIds.insert(task.id);
    }
    QList<TaskEntity> added;
    for (const TaskEntity& task : page.tasks) {
        // Pages can overlap when tasks are added between requests: with 1, 2, 3 listed, a page of
        // 3, 4 appends only 4.
        if (m_listedIds.contains(task.id)) continue;
        m_listedIds.insert(task.id);
        added.append(task);
    }
    tasks.addAll(added);
    co_return true;
}

void HrmTasksController::replaceTasks(QList<TaskEntity> page) {
    m_listedIds.clear();
    for (const TaskEntity& task : page) m_listedIds.insert(task.id);
    tasks.assignAll(std::move(page));
}

// Set several observables inside one change to get one request for them all. The rows are dropped
// at once, so none from the old filter stay while the new ones load.
void HrmTasksController::setFilters(const std::function<void()>& change) {
    change();
    tasks.clear();
    m_listedIds.clear();
    common::detach(load(), QStringLiteral("loading the HR tasks"));
}

void HrmTasksController::clearFilters() {
    setFilters([this] {
        completed.set(std::nullopt);
        assignee.set(std::nullopt);
        author.set(std::nullopt);
        deadlineFrom.set(std::nullopt);
        deadlineTo.set(std::nullopt);
        taskType.set(std::nullopt);
        priority.set(std::nullopt);
    });
}

// Each call restarts the pause, so only the last text typed is searched. A text that differs from
// the current search just by outer spaces starts no request.
void HrmTasksController::setSearch(const QString& text) {
    m_searchTimer->cancel();
    m_searchTimer->start(kSearchPause, [this, text] {
        const QString trimmed = text.trimmed();
        if (trimmed == search.value()) return;
        setFilters([this, trimmed] { search.set(trimmed); });
    });
}

QCoro::Task<std::optional<QList<HrmOptionEntity>>> HrmTasksController::optionsOf(HrmOptionKind kind) {
    if (const auto cached = m_optionsCache.find(kind); cached != m_optionsCache.end()) {
        QList<HrmOptionEntity> options = cached->second;
        co_return options;
    }
    auto alive = common::guard(this);
    const auto useCase = getUseCase<GetTaskFilterOptionsUseCase>();
    const auto result = co_await useCase->call(kind);
    // A failure is not cached, so the next call asks again.
    if (result.isLeft()) co_return std::nullopt;
    // Two calls before the first answer both ask; the later answer stays.
    if (alive) m_optionsCache[kind] = result.right();
    QList<HrmOptionEntity> options = result.right();
    co_return options;
}

// A second call while one is running returns false without sending anything. The list is reloaded
// rather than appended to, so the current filters decide whether the new task appears.
QCoro::Task<bool> HrmTasksController::createTask(HrmNewTask task) {
    if (creating.value()) co_return false;
    creating.set(true);
    auto alive = common::guard(this);
    const auto useCase = getUseCase<CreateTaskUseCase>();
    const auto result = co_await useCase->call(std::move(task));
    if (!alive) co_return result.isRight();
    creating.set(false);
    if (result.isLeft()) co_return false;
    co_await load();
    co_return true;
}

}  // namespace hrm
