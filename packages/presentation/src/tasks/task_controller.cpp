/*
 * Holds the state behind the task screens: the project lists, the user's open assigned tasks, the
 * summary counts and the tasks added locally. Loading runs through coroutines that first check the
 * user has a task source, then read page by page through guardedCall, so an exception arrives as a
 * failed result. Assigned tasks are read from the loaded projects, so projects come first; the
 * summary loads independently. Task events patch the assigned rows in place and then refresh the
 * summary and projects. The getters derive filtered, grouped rows and counts from this state on
 * demand.
 */
#include "presentation/tasks/task_controller.h"

#include <algorithm>

#include "common/detach.h"
#include "common/guard.h"
#include "guarded_call.h"
#include "presentation/startup/current_user_controller.h"
#include "presentation/tasks/task_list_controller.h"
#include "shared/framework/controller.h"
#include "tms_domain/usecases/get_my_tasks_summary_use_case.h"
#include "tms_domain/usecases/get_projects_use_case.h"
#include "tms_domain/usecases/get_tasks_use_case.h"

namespace presentation {

using tms_domain::GetMyTasksSummaryUseCase;
using tms_domain::GetProjectsUseCase;
using tms_domain::MyTasksSummaryEntity;
using tms_domain::ProjectEntity;
using tms_domain::ProjectsPageEntity;
using tms_domain::TaskEntity;
using tms_domain::TasksPageEntity;

// Worked out afresh on every call, because the answer changes with the user's applications.
// Without a registered CurrentUserController the list is empty, which makes the loaders below
// clear their data instead of sending requests.
QList<TaskSource> availableTaskSources() {
    if (!shared::Controllers::isRegistered<CurrentUserController>()) return {};
    return shared::Controllers::find<CurrentUserController>().hasTmsApp() ? QList<TaskSource>{TaskSource::project}
                                                                          : QList<TaskSource>{};
}

bool hasProjectSource() { return availableTaskSources().contains(TaskSource::project); }

TaskController* TaskController::findShared() {
    if (!shared::Controllers::isRegistered<TaskController>()) return nullptr;
    return &shared::Controllers::find<TaskController>();
}

void TaskController::onInit() {
    BaseGetXController::onInit();
    common::detach(loadListsAndTasks(), QStringLiteral("loading the project lists"));
    common::detach(loadSummary(), QStringLiteral("loading the task summary"));
    if (shared::Controllers::isRegistered<CurrentUserController>()) {
        // A change in the applications can add or remove the task source, so both loads run again
        // and either fetch or clear. onClose disposes of this worker.
        m_appsWorker = shared::ever<QList<super_domain::ApplicationEntity>>(
            shared::Controllers::find<CurrentUserController>().applications,
            [this](const QList<super_domain::ApplicationEntity>&) {
                common::detach(loadListsAndTasks(), QStringLiteral("loading the project lists"));
                common::detach(loadSummary(), QStringLiteral("loading the task summary"));
            },
            this);
    }
}

QCoro::Task<> TaskController::loadListsAndTasks() {
    // The guard is taken before the first suspension, and tested after it before members are
    // touched, because the controller may be destroyed while the request is pending.
    auto alive = common::guard(this);
    co_await loadProjects();
    // Lists that failed to load have no tasks to read: the counts stay the
    // summary's (or none), not those of an empty list.
    if (!alive || projectsFailed.value()) co_return;
    co_await loadAssignedTasks();
}

void TaskController::onClose() {
    m_appsWorker.dispose();
    BaseGetXController::onClose();
}

// Gathers pages into a local list and publishes them in one assignment, so observers don't see a
// half-read list. If page 1 reports more and page 2 does not, both pages appear together after the
// second. A failure on a later page drops what was collected and leaves the previous projects in
// place with projectsFailed set.
QCoro::Task<> TaskController::loadProjects() {
    if (!hasProjectSource()) {
        projects.clear();
        co_return;
    }
    // One run at a time: a call made during a run returns at once without waiting for that run's
    // result.
    if (loadingProjects.value()) co_return;
    loadingProjects.set(true);
    auto alive = common::guard(this);
    QList<ProjectEntity> collected;
    for (int page = 1; page <= kMaxPages; ++page) {
        const auto result = co_await tasks_detail::guardedCall<ProjectsPageEntity>(
            [this, page] { return getUseCase<GetProjectsUseCase>()->call({page}); });
        if (!alive) co_return;
        if (result.isLeft()) {
            projectsFailed.set(true);
            break;
        }
        collected += result.right().projects;
        // The last page, or the last page shown.
        if (!result.right().hasMore || page == kMaxPages) {
            projectsFailed.set(false);
            projects.assignAll(collected);
            break;
        }
    }
    loadingProjects.set(false);
}

QCoro::Task<> TaskController::loadSummary() {
    if (!hasProjectSource()) {
        summary.set(std::nullopt);
        co_return;
    }
    auto alive = common::guard(this);
    const auto result = co_await tasks_detail::guardedCall<MyTasksSummaryEntity>(
        [this] { return getUseCase<GetMyTasksSummaryUseCase>()->call(); });
    if (!alive) co_return;
    // On failure just the flag changes and the earlier summary stays, so shownCountOf can go on
    // showing its numbers.
    summaryFailed.set(result.isLeft());
    if (result.isLeft()) co_return;
    summary.set(result.right());
}

bool TaskController::isAssignedToMe(const TaskEntity& task) const {
    if (!shared::Controllers::isRegistered<CurrentUserController>()) return false;
    const auto& user = shared::Controllers::find<CurrentUserController>().currentUser.value();
    // Without this test a user with no id could match an assignee who has none either.
    if (!user || !user->ssoId || user->ssoId->isEmpty()) return false;
    return std::any_of(task.assignees.begin(), task.assignees.end(),
                       [&](const tms_domain::TmsUserEntity& a) { return a.ssoId == user->ssoId; });
}

// Reads the tasks of the loaded projects page by page and keeps the open ones assigned to the
// user. Rows are replaced only after a pass in which no page failed; otherwise the previous rows
// and assignedLoaded stand.
QCoro::Task<> TaskController::loadAssignedTasks() {
    if (!hasProjectSource()) {
        assignedTasks.clear();
        assignedLoaded.set(false);
        co_return;
    }
    // A call during a run (lists changed, a refresh) reads once more after it.
    if (m_loadingAssigned) {
        // A flag and not a counter: three calls during one pass lead to a single further pass.
        m_assignedAgain = true;
        co_return;
    }
    m_loadingAssigned = true;
    auto alive = common::guard(this);
    do {
        m_assignedAgain = false;
        QList<TaskEntity> mine;
        bool failed = false;
        // A copy, since projects may be reassigned while a request is pending, and both the loop
        // and the lambda hold references to its elements.
        const QList<ProjectEntity> lists = projects.value();
        for (const ProjectEntity& project : lists) {
            for (int page = 1; page <= kMaxPages && !failed; ++page) {
                const auto result = co_await tasks_detail::guardedCall<TasksPageEntity>([this, &project, page] {
                    return getUseCase<tms_domain::GetTasksUseCase>()->call({project.id, page});
                });
                if (!alive) co_return;
                if (result.isLeft()) {
                    failed = true;
                    break;
                }
                for (const TaskEntity& task : result.right().tasks)
                    if (!task.isCompleted && isAssignedToMe(task)) mine << task;
                if (!result.right().hasMore) break;
            }
            if (failed) break;
        }
        if (!failed) {
            assignedTasks.assignAll(TaskListController::rowsOf(mine));
            assignedLoaded.set(true);
        }
    } while (m_assignedAgain);
    m_loadingAssigned = false;
}

QCoro::Task<> TaskController::reload() {
    // A QCoro task starts running when it is called, so both loads are under way before the first
    // is awaited and their requests can overlap.
    auto listsRun = loadListsAndTasks();
    auto summaryRun = loadSummary();
    co_await std::move(listsRun);
    co_await std::move(summaryRun);
}

void TaskController::onNewEvent(const shared::EventViewModel& event) {
    if (event.name != QLatin1String("tmsTaskUpdated")) return;
    // The pointer form of any_cast gives null when the event carries another type, where the
    // reference form would throw.
    const TaskEntity* task = std::any_cast<TaskEntity>(&event.data);
    if (!task) return;
    const QList<TaskRow>& rows = assignedTasks.value();
    const auto at = std::find_if(rows.begin(), rows.end(),
                                 [&](const TaskRow& row) { return row->tmsTask && row->tmsTask->id == task->id; });
    // Decides the row's fate: a listed task is replaced if still open and the user's, and removed
    // otherwise. An unlisted one is added only if it passes the same test.
    const bool keep = !task->isCompleted && isAssignedToMe(*task);
    if (at != rows.end()) {
        const qsizetype i = at - rows.begin();
        if (keep) {
            TaskRow replacement = makeTaskRow(TaskListController::fromTms(*task));
            assignedTasks.update([i, &replacement](QList<TaskRow>& list) { list[i] = replacement; });
        } else {
            assignedTasks.update([i](QList<TaskRow>& list) { list.removeAt(i); });
        }
    } else if (keep) {
        // Newly the user's (or open again): it joins its period.
        QList<TaskRow> list = rows;
        list << makeTaskRow(TaskListController::fromTms(*task));
        assignedTasks.assignAll(groupedByPeriod(list));
    }
    // The summary and the lists' open counts changed with it.
    common::detach(loadSummary(), QStringLiteral("loading the task summary"));
    common::detach(loadProjects(), QStringLiteral("loading the project lists"));
}

// A given project goes to the front without a request; an empty optional means the list must be
// read again.
void TaskController::addProject(const std::optional<ProjectEntity>& project) {
    if (!project) {
        common::detach(loadProjects(), QStringLiteral("loading the project lists"));
        return;
    }
    projects.update([&](QList<ProjectEntity>& list) { list.prepend(*project); });
}

void TaskController::addTask(const TaskRow& task) {
    // Null rows are kept out here because tasksFor dereferences the rows without a check.
    if (!task) return;
    tasks.update([&](QList<TaskRow>& list) { list.prepend(task); });
}

// Joins local and assigned tasks, local ones first, and keeps titles containing the search text
// regardless of case. Blank search text keeps every row.
QList<TaskRow> TaskController::tasksFor() const {
    const QString text = search.value().trimmed().toLower();
    QList<TaskRow> selected;
    for (const auto* list : {&tasks.value(), &assignedTasks.value()})
        for (const TaskRow& task : *list)
            if (text.isEmpty() || task->title.toLower().contains(text)) selected << task;
    return selected;
}

QList<TaskRow> TaskController::visibleTasks() const { return groupedByPeriod(tasksFor()); }

QList<TaskRow> TaskController::smartList(TaskSmartList list) const {
    QList<TaskRow> rows;
    for (const TaskRow& task : visibleTasks())
        if (taskSmartListMatches(list, *task)) rows << task;
    return rows;
}

// Before the assigned tasks are read, the summary supplies their number and the rows held here are
// added: a summary of 3 due today plus 1 matching local task gives 4. Afterwards the summary is
// left out, since those tasks are then among the rows and would be counted twice.
qint64 TaskController::countOf(TaskSmartList list) const {
    // Once the user's tasks are read, a count is what its list shows.
    if (assignedLoaded.value()) return smartList(list).size();
    qint64 count = 0;
    if (const auto& s = summary.value()) {
        switch (list) {
            case TaskSmartList::today: count = s->dueToday; break;
            case TaskSmartList::scheduled: count = s->scheduled; break;
            case TaskSmartList::all: count = s->assigned; break;
            case TaskSmartList::highPriority: count = s->highPriority; break;
            case TaskSmartList::overdue: count = s->overdue; break;
            case TaskSmartList::noDate: count = s->noDate; break;
        }
    }
    return count + smartList(list).size();
}

// Returns nothing only when neither the rows nor any summary ever arrived and the last summary
// request failed, so an unknown count is not shown as zero.
std::optional<qint64> TaskController::shownCountOf(TaskSmartList list) const {
    if (!assignedLoaded.value() && summaryFailed.value() && !summary.value()) return std::nullopt;
    return countOf(list);
}

QString TaskController::nextTaskKey() const {
    // The number follows the size of the local list alone; assigned tasks don't affect it.
    return QStringLiteral("T-") + QString::number(tasks.size() + kFirstTaskNumber);
}

std::optional<QString> TaskController::tmsWebUrl() const {
    const QString marker = QStringLiteral("/projects/");
    for (const ProjectEntity& project : projects.value()) {
        const QString address = project.webUrl.value_or(QString());
        const qsizetype at = address.indexOf(marker);
        // Takes the part before the marker from the first project that has one. The test is above
        // 0 because -1 means no marker, and 0 would leave an empty address.
        if (at > 0) return address.left(at);
    }
    return std::nullopt;
}

}  // namespace presentation
