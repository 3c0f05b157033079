/*
 * Loads the open tasks of one project page by page, turns them into grouped display rows and keeps
 * those rows current as task events arrive. load() gathers the pages into a local list and
 * publishes to `tasks` once at the end, with `loading` and `failed` telling observers how it went.
 * onNewEvent() then patches single rows in place. Both paths convert through fromTms(), so a row
 * looks the same whether it was loaded or updated.
 */
#include "presentation/tasks/task_list_controller.h"

#include "common/detach.h"
#include "common/guard.h"
#include "guarded_call.h"
#include "presentation/tasks/task_controller.h"
#include "presentation/tasks/task_styles.h"
#include "tms_domain/usecases/get_tasks_use_case.h"

namespace presentation {

using tms_domain::TaskEntity;
using tms_domain::TasksPageEntity;

void TaskListController::onInit() {
    BaseGetXController::onInit();
    common::detach(load(), QStringLiteral("loading a list's tasks"));
}

// A call made while a load is running returns at once without starting a second one. If any page
// fails, the pages gathered so far are dropped and the earlier rows stay.
QCoro::Task<> TaskListController::load() {
    if (loading.value()) co_return;
    loading.set(true);
    // The controller can be destroyed while a page is awaited, so no member may be touched after
    // co_await until this guard has been checked.
    auto alive = common::guard(this);
    QList<TaskEntity> collected;
    for (int page = 1; page <= kMaxPages; ++page) {
        const auto result = co_await tasks_detail::guardedCall<TasksPageEntity>([this, page] {
            return getUseCase<tms_domain::GetTasksUseCase>()->call({projectId, page});
        });
        if (!alive) co_return;
        if (result.isLeft()) {
            failed.set(true);
            break;
        }
        collected += result.right().tasks;
        // Reaching the page limit counts as success: the rows gathered up to there are shown even
        // if more exist.
        if (!result.right().hasMore || page == kMaxPages) {
            failed.set(false);
            tasks.assignAll(rowsOf(collected));
            break;
        }
    }
    loading.set(false);
}

void TaskListController::onNewEvent(const shared::EventViewModel& event) {
    if (event.name != QLatin1String("tmsTaskUpdated")) return;
    // The pointer form of any_cast gives null for a payload of another type instead of throwing.
    const TaskEntity* task = std::any_cast<TaskEntity>(&event.data);
    if (!task) return;
    const QList<TaskRow>& rows = tasks.value();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (!rows[i]->tmsTask || rows[i]->tmsTask->id != task->id) continue;
        if (task->isCompleted) {
            tasks.update([i](QList<TaskRow>& list) { list.removeAt(i); });
        } else {
            TaskRow replacement = makeTaskRow(fromTms(*task));
            tasks.update([i, &replacement](QList<TaskRow>& list) { list[i] = replacement; });
        }
        // `rows` refers to the list just changed, so the loop must not go on after an update.
        return;
    }
}

QList<TaskRow> TaskListController::rowsOf(const QList<TaskEntity>& tasks) {
    QList<TaskRow> rows;
    rows.reserve(tasks.size());
    // Read once so that every row of a load is judged against the same day, even across midnight.
    const QDate today = TaskClock::today();
    for (const TaskEntity& task : tasks)
        if (!task.isCompleted) rows << makeTaskRow(fromTms(task, today));
    return groupedByPeriod(rows);
}

// Empty when there is no shared TaskController or it doesn't hold this project; color() then uses
// the fallback accent.
std::optional<tms_domain::ProjectEntity> TaskListController::project() const {
    TaskController* shared = TaskController::findShared();
    if (!shared) return std::nullopt;
    for (const auto& p : shared->projects.value())
        if (p.id == projectId) return p;
    return std::nullopt;
}

QColor TaskListController::color() const {
    const auto p = project();
    return p ? ProjectListStyle::accentOrFallback(*p) : QColor::fromRgba(ProjectListStyle::kFallbackAccent);
}

TaskViewItem TaskListController::fromTms(const TaskEntity& task) { return fromTms(task, TaskClock::today()); }

TaskViewItem TaskListController::fromTms(const TaskEntity& task, const QDate& today) {
    TaskViewItem item;
    // A task with id 42 and no key gets "TMS-42" here, while the subtitle below shows only a real
    // key.
    item.key = task.key.isEmpty() ? QStringLiteral("TMS-") + QString::number(task.id) : task.key;
    item.title = task.title;
    item.description = task.description.value_or(QString());
    QStringList parts;
    if (!task.key.isEmpty()) parts << task.key;
    if (task.status && !task.status->name.isEmpty()) parts << taskStatusText(task.status->name);
    item.subtitle = parts.join(QStringLiteral(" · "));
    item.source = TaskSource::project;
    if (task.dueDate) item.dueDate = task.dueDate->toLocal().toQDateTime();
    item.status = taskStatusFromState(task.status ? task.status->state : std::nullopt);
    item.priority = taskPriorityFromText(task.priority);
    // A due time of exactly 00:00 counts as a date without a time; 00:30 counts as a time.
    item.hasDueTime = item.dueDate && (item.dueDate->time().hour() != 0 || item.dueDate->time().minute() != 0);
    // Due yesterday gives -1 and is past due; due today gives 0 and is not, whatever the hour.
    const bool pastDue = item.dueDate && today.daysTo(item.dueDate->date()) < 0;
    item.isUrgent = task.priority == QLatin1String("urgent") || pastDue;
    item.tmsTask = task;
    return item;
}

}  // namespace presentation
