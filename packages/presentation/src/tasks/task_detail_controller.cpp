/*
 * Holds the task shown on the detail page and stores changes to it. Each setter builds a changed
 * copy and passes it to update, which shows the copy at once, waits for the use case, and then
 * either takes the stored task or puts the changed fields back. A stored change is announced as a
 * tmsTaskUpdated event. The activity lists are worked out from the shown task at each call and are
 * not kept.
 */
#include "presentation/tasks/task_detail_controller.h"

#include <QLocale>
#include <QSet>

#include "common/detach.h"
#include "common/guard.h"
#include "guarded_call.h"
#include "shared/framework/translations.h"
#include "tms_domain/usecases/get_task_statuses_use_case.h"

namespace presentation {

using tms_domain::TaskEntity;
using tms_domain::TaskStatusEntity;
using tms_domain::TmsUserEntity;
using tms_domain::UpdateTaskUseCaseParams;

// The second initialiser reads the member task, since row has been moved from by then; task must
// therefore stay declared before tmsTaskValue in the class.
TaskDetailController::TaskDetailController(TaskRow row, QObject* parent)
    : BaseGetXController(parent), task(std::move(row)), tmsTaskValue(task ? task->tmsTask : std::nullopt) {}

void TaskDetailController::onInit() {
    BaseGetXController::onInit();
    if (canEdit()) common::detach(loadStatuses(), QStringLiteral("loading the task statuses"));
}

QCoro::Task<> TaskDetailController::loadStatuses() {
    auto alive = common::guard(this);
    const auto result = co_await tasks_detail::guardedCall<QList<TaskStatusEntity>>(
        [this] { return getUseCase<tms_domain::GetTaskStatusesUseCase>()->call(); });
    // A failed load leaves the list of statuses as it was and reports nothing.
    if (!alive || result.isLeft()) co_return;
    statuses.assignAll(result.right());
}

// True also means that there was nothing to do: no task, or the status it already has. No request
// is made then.
QCoro::Task<bool> TaskDetailController::setStatus(TaskStatusEntity status) {
    if (!tmsTask() || (tmsTask()->status && tmsTask()->status->id == status.id)) co_return true;
    TaskEntity optimistic = *tmsTask();
    optimistic.status = status;
    optimistic.isCompleted = status.isDone();
    if (status.isDone()) {
        // Going from one done status to another keeps the first completion time; leaving the done
        // statuses clears it.
        if (!optimistic.completedAt) optimistic.completedAt = common::DateTime::fromQDateTime(TaskClock::now());
    } else {
        optimistic.completedAt.reset();
    }
    co_return co_await update(std::move(optimistic), {.id = tmsTask()->id, .status = status.id}, Fields::status);
}

QCoro::Task<bool> TaskDetailController::setPriority(tms_domain::TaskPriorityLevel level) {
    if (!tmsTask() || tmsTask()->priority == tms_domain::wireText(level)) co_return true;
    TaskEntity optimistic = *tmsTask();
    optimistic.priority = tms_domain::wireText(level);
    co_return co_await update(std::move(optimistic), {.id = tmsTask()->id, .priority = level}, Fields::priority);
}

QCoro::Task<bool> TaskDetailController::setAssignees(QList<TmsUserEntity> users) {
    if (!tmsTask()) co_return true;
    QList<qint64> ids;
    for (const TmsUserEntity& user : users) ids << user.id;
    // Order does not count: with 1,2 assigned, a pick of 2,1 changes nothing, while 1,3 has the
    // same size but lacks 2 and is sent.
    const QSet<qint64> picked(ids.begin(), ids.end());
    const QList<TmsUserEntity>& current = tmsTask()->assignees;
    const bool unchanged =
        ids.size() == current.size() &&
        std::all_of(current.begin(), current.end(), [&](const auto& u) { return picked.contains(u.id); });
    if (unchanged) co_return true;
    TaskEntity optimistic = *tmsTask();
    optimistic.assignees = users;
    co_return co_await update(std::move(optimistic), {.id = tmsTask()->id, .assignees = ids}, Fields::assignees);
}

// Needs a task to be present, since it is read without a test; the setters check that first.
QCoro::Task<bool> TaskDetailController::update(TaskEntity optimistic, UpdateTaskUseCaseParams params, Fields fields) {
    // What this change replaces: its own fields as they were shown when it began.
    const TaskEntity previous = *tmsTask();
    // Set before the first wait, so the page shows the change without waiting for the answer.
    tmsTaskValue.set(optimistic);
    auto alive = common::guard(this);
    // The use case and its parameters are copied into the call, which then needs nothing from this
    // controller while it runs.
    auto useCase = getUseCase<tms_domain::UpdateTaskUseCase>();
    const auto result = co_await tasks_detail::guardedCall<std::optional<TaskEntity>>(
        [useCase, params] { return useCase->call(params); });
    if (result.isLeft()) {
        // A later change may have been stored meanwhile: only this change's
        // own fields go back, on the task shown now.
        if (alive && tmsTask()) {
            TaskEntity restored = *tmsTask();
            // If a status change fails after a new priority was stored, the old status returns and
            // the new priority stays. A status brings its completion fields back with it.
            switch (fields) {
                case Fields::status:
                    restored.status = previous.status;
                    restored.isCompleted = previous.isCompleted;
                    restored.completedAt = previous.completedAt;
                    break;
                case Fields::priority: restored.priority = previous.priority; break;
                case Fields::assignees: restored.assignees = previous.assignees; break;
            }
            tmsTaskValue.set(restored);
        }
        co_return false;
    }
    // A success without a task in the answer counts the optimistic copy as the stored one.
    const TaskEntity stored = result.right().value_or(optimistic);
    if (alive) {
        tmsTaskValue.set(stored);
        emitEvent(shared::EventViewModel(QStringLiteral("tmsTaskUpdated"), stored));
    } else {
        // The page went while the change ran: the rest of the program still hears of it.
        shared::rootPersistentController().addNewEvent(
            shared::EventViewModel(QStringLiteral("tmsTaskUpdated"), stored));
    }
    co_return true;
}

// The change entry is added before the creation entry. Without a task the list is empty.
QList<TaskActivityViewItem> TaskDetailController::activity() const {
    QList<TaskActivityViewItem> entries;
    const auto& t = tmsTask();
    if (!t) return entries;
    if (t->modifiedAt) {
        // A change in the first minute counts as part of the creation. The division drops the
        // remainder: 59 seconds give 0 and no entry, 60 give 1. With no creation time the change
        // is shown.
        const bool minuteLater =
            !t->createdAt ||
            t->modifiedAt->differenceInMicroseconds(*t->createdAt) / (60 * common::DateTime::kMicrosPerSecond) >= 1;
        if (minuteLater) {
            entries << TaskActivityViewItem{TaskActivityKind::changed, t->modifier ? t->modifier : t->author,
                                            t->modifiedAt->toLocal().toQDateTime()};
        }
    }
    if (t->createdAt) {
        entries << TaskActivityViewItem{TaskActivityKind::created, t->author, t->createdAt->toLocal().toQDateTime()};
    }
    switch (filter.value()) {
        case TaskActivityFilter::all: return entries;
        case TaskActivityFilter::comments:
            entries.removeIf([](const TaskActivityViewItem& e) { return e.kind != TaskActivityKind::comment; });
            return entries;
        case TaskActivityFilter::changes:
            entries.removeIf([](const TaskActivityViewItem& e) { return e.kind == TaskActivityKind::comment; });
            return entries;
    }
    return entries;
}

// The two lists run side by side: days[i] is the day of groups[i]. A group is opened when its
// local day first appears, so the groups keep the order of the entries.
QList<TaskActivityGroup> TaskDetailController::activityByDay(const QString& locale) const {
    QList<TaskActivityGroup> groups;
    QList<QDate> days;
    for (const TaskActivityViewItem& entry : activity()) {
        const QDate day = entry.time.toLocalTime().date();
        qsizetype at = days.indexOf(day);
        if (at < 0) {
            days << day;
            groups << TaskActivityGroup{};
            at = groups.size() - 1;
        }
        groups[at].items << entry;
    }
    for (qsizetype i = 0; i < groups.size(); ++i) {
        // Counts from the entry's day to today, so yesterday gives 1. Days further back, or ahead,
        // get the full date in the given locale.
        const qint64 ago = days[i].daysTo(TaskClock::today());
        if (ago == 0)
            groups[i].label = shared::tr(QStringLiteral("today"));
        else if (ago == 1)
            groups[i].label = shared::tr(QStringLiteral("yesterday"));
        else
            groups[i].label = QLocale(locale).toString(days[i], QStringLiteral("d MMMM yyyy"));
    }
    return groups;
}

}  // namespace presentation
