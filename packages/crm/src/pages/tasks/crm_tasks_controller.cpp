/*
 * Holds the task board in `columns` and lets edits show at once, before the service has answered.
 * An edit that is sent usually runs find(), a local change through updateTask() or moveLocally(),
 * begin(), the awaited call, and then isLatest() to decide whether the answer or the rollback may
 * still be applied. Deadlines, ticks on checklist items and comments are changed only here. Each
 * coroutine checks a QPointer to the controller after its await, because the controller may be
 * gone by then.
 */
#include "crm/pages/tasks/crm_tasks_controller.h"

#include <QDateTime>
#include <QPointer>

#include "common/detach.h"
#include "crm_domain/modules/tasks/usecases/add_task_checklist_item_use_case.h"
#include "crm_domain/modules/tasks/usecases/get_task_board_use_case.h"
#include "crm_domain/modules/tasks/usecases/get_task_use_case.h"
#include "crm_domain/modules/tasks/usecases/update_task_owner_use_case.h"
#include "crm_domain/modules/tasks/usecases/update_task_priority_use_case.h"
#include "crm_domain/modules/tasks/usecases/update_task_status_use_case.h"

namespace crm {

using crm_domain::TaskBoardColumnEntity;
using crm_domain::TaskEntity;
using crm_domain::TaskLabelEntity;

namespace {

// The key of the column for tasks without a status. It isn't a number, so numberOf() turns it into
// "no status" when a move is sent.
const QString kUnspecified = QStringLiteral("unspecified");

// Column keys are status ids written as text: "42" gives 42, while "unspecified" or an empty key
// gives nothing.
std::optional<qint64> numberOf(const QString& key) {
    bool ok = false;
    const qint64 n = key.toLongLong(&ok);
    return ok ? std::optional(n) : std::nullopt;
}

}  // namespace

CrmTasksController::CrmTasksController(std::function<common::DateTime()> now, QObject* parent)
    : BaseGetXController(parent), m_now(std::move(now)) {}

void CrmTasksController::onInit() {
    // The load runs detached, so onInit() doesn't wait for the board.
    BaseGetXController::onInit();
    common::detach(load(), QStringLiteral("loading the task board"));
}

QCoro::Task<> CrmTasksController::load() {
    // Each load takes the next number. If load 2 starts while load 1 is waiting, the answer to
    // load 1 finds m_generation at 2 and is dropped.
    const int generation = ++m_generation;
    loading.set(true);
    QPointer<CrmTasksController> self(this);
    auto answer = co_await getUseCase<crm_domain::GetTaskBoardUseCase>()->call();
    // A newer load owns the board and `loading`.
    if (!self || generation != m_generation) co_return;
    loading.set(false);
    if (answer.isLeft()) {
        // A failed reload over a board that is already filled isn't reported in `failed`; the
        // columns shown before stay.
        failed.set(columns.isEmpty());
        co_return;
    }
    failed.set(false);
    columns.assignAll(answer.right());
    // The answer has just replaced the whole board and may lack pinned tasks, so they are put back
    // after it.
    placePinned();
}

// The inverse of statusOf(): a status with id 42 belongs in the column keyed "42".
QString CrmTasksController::keyOf(const TaskEntity& task) {
    return task.status ? QString::number(task.status->id) : kUnspecified;
}

// Adds the pinned tasks that the board lacks. It works on a copy and assigns it once at the end,
// and only if something was added.
void CrmTasksController::placePinned() {
    bool placed = false;
    QList<TaskBoardColumnEntity> board = columns.value();
    for (const TaskEntity& task : m_pinned) {
        bool shown = false;
        for (const TaskBoardColumnEntity& c : board)
            for (const TaskEntity& t : c.tasks)
                if (t.id == task.id) shown = true;
        // A task found in any column is left as the board has it, so repeated calls don't add it
        // twice.
        if (shown) continue;
        const QString key = keyOf(task);
        placed = true;
        auto at = std::find_if(board.begin(), board.end(), [&](const auto& c) { return c.key == key; });
        if (at != board.end()) {
            at->tasks.prepend(task);
            continue;
        }
        // The board has no column for this status, so one is built from the task's own status and
        // put last. Further pinned tasks with the same status then find it in the copy.
        TaskBoardColumnEntity column;
        column.key = key;
        column.label = task.status ? task.status->name : QString();
        column.code = task.status ? task.status->code : std::nullopt;
        column.color = task.status ? task.status->color : std::nullopt;
        column.tasks = {task};
        board << column;
    }
    if (placed) columns.assignAll(std::move(board));
}

// Keeps one entry per task id: pinning the same task again replaces the entry. m_pinned outlives a
// reload, which is how the task returns to a board that lacks it.
void CrmTasksController::pin(TaskEntity task) {
    auto at = std::find_if(m_pinned.begin(), m_pinned.end(), [&](const TaskEntity& t) { return t.id == task.id; });
    if (at != m_pinned.end())
        *at = std::move(task);
    else
        m_pinned << std::move(task);
    placePinned();
}

std::optional<CrmFoundTask> CrmTasksController::find(qint64 taskId) const {
    for (const TaskBoardColumnEntity& c : columns.value())
        for (const TaskEntity& t : c.tasks)
            if (t.id == taskId) return CrmFoundTask{c, t};
    return std::nullopt;
}

// Replaces the task in place, in the column and position it has; an unknown id changes nothing. A
// different status in the result doesn't move the card, which is the work of moveLocally().
void CrmTasksController::updateTask(qint64 taskId, const std::function<TaskEntity(TaskEntity)>& change) {
    const QList<TaskBoardColumnEntity>& board = columns.value();
    for (qsizetype i = 0; i < board.size(); ++i) {
        const QList<TaskEntity>& tasks = board[i].tasks;
        for (qsizetype j = 0; j < tasks.size(); ++j) {
            if (tasks[j].id != taskId) continue;
            TaskEntity changed = change(tasks[j]);
            columns.update([&](QList<TaskBoardColumnEntity>& all) { all[i].tasks[j] = std::move(changed); });
            return;
        }
    }
}

int CrmTasksController::columnIndex(const QString& key) const {
    const QList<TaskBoardColumnEntity>& board = columns.value();
    for (qsizetype i = 0; i < board.size(); ++i)
        if (board[i].key == key) return int(i);
    return -1;
}

// Builds the status label from the column itself, so a moved task carries the name, code and
// colour of the column it lands in.
std::optional<TaskLabelEntity> CrmTasksController::statusOf(const TaskBoardColumnEntity& column) {
    const auto id = numberOf(column.key);
    if (!id) return std::nullopt;
    return TaskLabelEntity{*id, column.label, column.code, column.color};
}

// Does nothing if the columns are the same or either is absent. Otherwise the task gets the
// target's status and goes to the top of it. Its other fields come from `task`, not from the copy
// on the board, so callers pass in the state they want to keep.
void CrmTasksController::moveLocally(const TaskEntity& task, const QString& fromKey, const QString& toKey) {
    if (fromKey == toKey) return;
    const int from = columnIndex(fromKey);
    const int to = columnIndex(toKey);
    if (from < 0 || to < 0) return;
    TaskEntity moved = task;
    moved.status = statusOf(columns.at(to));
    // Removal and insertion share one update, so the board isn't published with the task in
    // neither column.
    columns.update([&](QList<TaskBoardColumnEntity>& all) {
        all[from].tasks.removeIf([&](const TaskEntity& t) { return t.id == task.id; });
        all[to].tasks.prepend(std::move(moved));
    });
}

// Numbers come from one counter, but the latest is kept per task and field. If two priority
// changes of a task get 7 and 8, the answer to 7 is no longer the latest, while a pending owner
// change of that task is unaffected.
int CrmTasksController::begin(qint64 taskId, Field field) {
    const int change = ++m_lastChange;
    m_changes.insert({taskId, int(field)}, change);
    return change;
}

bool CrmTasksController::isLatest(qint64 taskId, Field field, int change) const {
    return m_changes.value({taskId, int(field)}) == change;
}

// Moves the card first and asks the service afterwards. An unknown task, or one already in the
// column, counts as success without a call.
QCoro::Task<bool> CrmTasksController::setStatus(qint64 taskId, QString key) {
    const auto found = find(taskId);
    if (!found || found->column.key == key) co_return true;
    const TaskEntity earlier = found->task;
    const QString fromKey = found->column.key;
    const int target = columnIndex(key);
    TaskEntity moving = earlier;
    // Entering the done column sets a completion time unless there is one, which lets complete()
    // stamp its own beforehand. A move to any other column clears it.
    if (target >= 0 && columns.at(target).code == QLatin1String("done"))
        moving.completedAt = earlier.completedAt ? earlier.completedAt : std::optional(now());
    else
        moving.completedAt.reset();
    moveLocally(moving, fromKey, key);
    const int change = begin(taskId, Field::status);
    QPointer<CrmTasksController> self(this);
    auto answer =
        co_await getUseCase<crm_domain::UpdateTaskStatusUseCase>()->call({.taskId = taskId, .status = numberOf(key)});
    if (!self) co_return answer.isRight();
    if (answer.isRight()) {
        const auto now = find(taskId);
        // The service's copy replaces the whole local task, so it is taken only while the task is
        // still in the target column and no later status change has begun. If the answer holds no
        // task, the local move simply stands.
        if (answer.right() && now && now->column.key == key && isLatest(taskId, Field::status, change)) {
            const TaskEntity saved = *answer.right();
            updateTask(taskId, [&](const TaskEntity&) { return saved; });
        }
        co_return true;
    }
    // Only the latest change of the status is put back: a later one stands.
    const auto now = find(taskId);
    if (!now || !isLatest(taskId, Field::status, change)) co_return false;
    // Starts from the task as it is now, not from `earlier`, so edits to other fields made during
    // the wait survive the rollback.
    TaskEntity back = now->task;
    back.completedAt = earlier.completedAt;
    updateTask(taskId, [&](const TaskEntity&) { return back; });
    // The task returns to its old column, but at the top and not at its former position.
    moveLocally(back, now->column.key, fromKey);
    co_return false;
}

qsizetype CrmTasksController::loadedCount() const {
    qsizetype n = 0;
    for (const TaskBoardColumnEntity& c : columns.value()) n += c.tasks.size();
    return n;
}

// Leaves out the column without a status, so that the first and last entries are real statuses for
// reopen() and doneColumn().
QList<TaskBoardColumnEntity> CrmTasksController::statuses() const {
    QList<TaskBoardColumnEntity> out;
    for (const TaskBoardColumnEntity& c : columns.value())
        if (c.key != kUnspecified) out << c;
    return out;
}

// Without a column coded "done" the last status counts as the done one. There is no result only
// when the board has no status columns.
std::optional<TaskBoardColumnEntity> CrmTasksController::doneColumn() const {
    const QList<TaskBoardColumnEntity> all = statuses();
    for (const TaskBoardColumnEntity& c : all)
        if (c.code == QLatin1String("done")) return c;
    if (all.isEmpty()) return std::nullopt;
    return all.last();
}

// Collects the priorities from the loaded tasks, as no separate list is kept. They come in the
// order in which they are first met, and `at` maps an id to its place in `out`.
QList<TaskLabelEntity> CrmTasksController::priorities() const {
    QList<TaskLabelEntity> out;
    QHash<qint64, qsizetype> at;
    for (const TaskBoardColumnEntity& c : columns.value())
        for (const TaskEntity& t : c.tasks) {
            if (!t.priority) continue;
            const auto known = at.constFind(t.priority->id);
            if (known != at.constEnd()) {
                // A repeated id keeps its place but takes the label met last.
                out[*known] = *t.priority;
                continue;
            }
            at.insert(t.priority->id, out.size());
            out << *t.priority;
        }
    return out;
}

// A blank note doesn't erase what is there: "  done by phone " becomes "done by phone", while "
// " or no text keeps `current`.
std::optional<QString> CrmTasksController::orKeep(const std::optional<QString>& text,
                                                  const std::optional<QString>& current) {
    if (!text || text->trimmed().isEmpty()) return current;
    return text->trimmed();
}

// Stamps the completion locally, then has setStatus() move the task to the done column. With no
// such column, or with the task already in it, the completion stays local and the result is true.
QCoro::Task<bool> CrmTasksController::complete(qint64 taskId, std::optional<QString> note) {
    const auto found = find(taskId);
    if (!found) co_return true;
    const auto earlier = found->task.completedAt;
    // One value is used throughout. Comparing with it after a refusal tells whether the completion
    // time is still the one set here.
    const common::DateTime at = now();
    updateTask(taskId, [&](TaskEntity t) {
        t.completedAt = at;
        t.completionResult = orKeep(note, t.completionResult);
        return t;
    });
    const auto done = doneColumn();
    if (!done || done->key == found->column.key) co_return true;
    QPointer<CrmTasksController> self(this);
    const std::optional<QString> result = orKeep(note, found->task.completionResult);
    const bool saved = co_await setStatus(taskId, done->key);
    if (!self) co_return saved;
    if (saved) {
        // The service's copy knows nothing of the completion: it stays as made
        // here, unless the task was moved out of the done column meanwhile.
        if (const auto now = find(taskId); !now || now->column.key != done->key) co_return true;
        // setStatus() may have replaced the task with the service's copy, so the time and the
        // result are written again.
        updateTask(taskId, [&](TaskEntity t) {
            t.completedAt = at;
            t.completionResult = result;
            return t;
        });
        co_return true;
    }
    // Refused: the task stands where it stood, with the completion time it had.
    if (const auto back = find(taskId); back && back->task.completedAt == at)
        updateTask(taskId, [&](TaskEntity t) {
            // The rollback in setStatus() can't do this: it started after the stamp above, so the
            // time it restores is `at`.
            t.completedAt = earlier;
            return t;
        });
    co_return false;
}

// Clears the completion time and moves the task to the first status column. If it is there
// already, or there are no statuses, nothing is sent.
QCoro::Task<bool> CrmTasksController::reopen(qint64 taskId) {
    const auto found = find(taskId);
    if (!found) co_return true;
    const auto earlier = found->task.completedAt;
    updateTask(taskId, [](TaskEntity t) {
        t.completedAt.reset();
        return t;
    });
    const QList<TaskBoardColumnEntity> all = statuses();
    if (all.isEmpty() || all.first().key == found->column.key) co_return true;
    QPointer<CrmTasksController> self(this);
    const bool saved = co_await setStatus(taskId, all.first().key);
    if (!self || saved) co_return saved;
    if (const auto back = find(taskId); back && !back->task.completedAt)
        updateTask(taskId, [&](TaskEntity t) {
            // setStatus() saw the time already cleared, so its rollback leaves it empty. It is
            // restored here only if nothing has set a new one meanwhile.
            t.completedAt = earlier;
            return t;
        });
    co_return false;
}

// Counts from the deadline if there is one, otherwise from today at 23:59. With no deadline,
// postponing by 2 days on 10 March gives 12 March, 23:59. The change is local.
void CrmTasksController::postpone(qint64 taskId, int days, std::optional<QString> note) {
    const common::DateTime today = now().toLocal();
    updateTask(taskId, [&](TaskEntity t) {
        // Calendar days at the same clock time, across a change of the clock too.
        const QDateTime from =
            t.deadline ? t.deadline->toLocal().toQDateTime() : QDateTime(today.date(), QTime(23, 59));
        t.deadline = common::DateTime::fromQDateTime(QDateTime(from.date().addDays(days), from.time())).toLocal();
        t.comment = orKeep(note, t.comment);
        return t;
    });
}

// Passing no deadline clears it, and the card then reads "No due date".
void CrmTasksController::setDeadline(qint64 taskId, std::optional<common::DateTime> deadline) {
    updateTask(taskId, [&](TaskEntity t) {
        t.deadline = deadline;
        return t;
    });
}

void CrmTasksController::toggleChecklistItem(qint64 taskId, qint64 itemId) {
    updateTask(taskId, [&](TaskEntity t) {
        qint64 done = 0;
        for (auto& item : t.checklist) {
            if (item.id == itemId) item.isCompleted = !item.isCompleted;
            // Counted afresh over the whole list instead of adding or taking 1, so checklistDone
            // agrees with the items even if `itemId` matches none.
            done += item.isCompleted ? 1 : 0;
        }
        t.checklistDone = done;
        return t;
    });
}

// Shows the item at once under a placeholder id, then swaps in the service's item or takes it out
// again. A blank name or an unknown task ends as success with nothing added.
QCoro::Task<bool> CrmTasksController::addChecklistItem(qint64 taskId, QString name) {
    const QString trimmed = name.trimmed();
    const auto found = find(taskId);
    if (trimmed.isEmpty() || !found) co_return true;
    // Positions start at 1 and are taken before the local item is added: with three items the new
    // one gets 4.
    const qint64 order = found->task.checklist.size() + 1;
    // A placeholder id: negative, so never one of the service's.
    const qint64 placeholder = -common::DateTime::now().microsecondsSinceEpoch();
    updateTask(taskId, [&](TaskEntity t) {
        t.checklist << crm_domain::TaskChecklistItemEntity{placeholder, trimmed, false};
        t.checklistTotal += 1;
        return t;
    });
    QPointer<CrmTasksController> self(this);
    auto answer = co_await getUseCase<crm_domain::AddTaskChecklistItemUseCase>()->call(
        {.taskId = taskId, .name = trimmed, .order = order});
    if (!self) co_return answer.isRight();
    if (answer.isRight()) {
        if (const auto item = answer.right())
            updateTask(taskId, [&](TaskEntity t) {
                // Looked up by its placeholder id, because the list may have changed during the
                // wait. If it is no longer there, nothing is replaced.
                for (auto& i : t.checklist)
                    if (i.id == placeholder) i = *item;
                return t;
            });
        co_return true;
    }
    updateTask(taskId, [&](TaskEntity t) {
        // The total drops only if the placeholder was really removed; a task reloaded meanwhile
        // brings its own list and total.
        if (t.checklist.removeIf([&](const auto& i) { return i.id == placeholder; }) > 0) t.checklistTotal -= 1;
        return t;
    });
    co_return false;
}

// Choosing the priority that the task already has sends nothing. Otherwise the new one shows at
// once and is settled by the answer.
QCoro::Task<bool> CrmTasksController::setPriority(qint64 taskId, TaskLabelEntity priority) {
    const auto found = find(taskId);
    if (!found || (found->task.priority && found->task.priority->id == priority.id)) co_return true;
    const auto earlier = found->task.priority;
    updateTask(taskId, [&](TaskEntity t) {
        t.priority = priority;
        return t;
    });
    const int change = begin(taskId, Field::priority);
    QPointer<CrmTasksController> self(this);
    auto answer =
        co_await getUseCase<crm_domain::UpdateTaskPriorityUseCase>()->call({.taskId = taskId, .priority = priority.id});
    if (!self) co_return answer.isRight();
    if (answer.isRight()) {
        // An answer overtaken by a later change of priority is ignored, since its copy of the task
        // would bring the older choice back. The call still reports success.
        if (answer.right() && isLatest(taskId, Field::priority, change)) {
            const TaskEntity saved = *answer.right();
            updateTask(taskId, [&](const TaskEntity&) { return saved; });
        }
        co_return true;
    }
    if (isLatest(taskId, Field::priority, change))
        updateTask(taskId, [&](TaskEntity t) {
            // Only the priority goes back; the rest of the task stays as it is now.
            t.priority = earlier;
            return t;
        });
    co_return false;
}

// Passing no owner removes the present one.
QCoro::Task<bool> CrmTasksController::setOwner(qint64 taskId, std::optional<crm_domain::CrmFilterOptionEntity> owner) {
    const auto found = find(taskId);
    if (!found) co_return true;
    // The option's id is a number and a task's owner id is text, so it is converted before the
    // comparison: 7 becomes "7".
    const std::optional<QString> id = owner ? std::optional(QString::number(owner->id)) : std::nullopt;
    const std::optional<QString> present =
        found->task.owner ? std::optional(found->task.owner->id) : std::optional<QString>();
    if (id == present) co_return true;
    const auto earlier = found->task.owner;
    updateTask(taskId, [&](TaskEntity t) {
        // The chosen option supplies just an id and a label. The other two fields stay empty until
        // the service's copy of the task replaces this one.
        t.owner = owner ? std::optional(crm_domain::TaskPersonEntity{*id, owner->label, std::nullopt, std::nullopt})
                        : std::nullopt;
        return t;
    });
    const int change = begin(taskId, Field::owner);
    QPointer<CrmTasksController> self(this);
    auto answer = co_await getUseCase<crm_domain::UpdateTaskOwnerUseCase>()->call({.taskId = taskId, .owner = id});
    if (!self) co_return answer.isRight();
    if (answer.isRight()) {
        if (answer.right() && isLatest(taskId, Field::owner, change)) {
            const TaskEntity saved = *answer.right();
            updateTask(taskId, [&](const TaskEntity&) { return saved; });
        }
        co_return true;
    }
    // A refusal restores the earlier owner only if no later owner change has begun; that one
    // settles the field itself.
    if (isLatest(taskId, Field::owner, change))
        updateTask(taskId, [&](TaskEntity t) {
            t.owner = earlier;
            return t;
        });
    co_return false;
}

QCoro::Task<> CrmTasksController::loadTask(qint64 taskId) {
    // A second request for the same task while one is under way ends at once instead of sending
    // another.
    if (loadingTaskIds.value().contains(taskId)) co_return;
    loadingTaskIds.update([&](QSet<qint64>& ids) { ids.insert(taskId); });
    QPointer<CrmTasksController> self(this);
    auto answer = co_await getUseCase<crm_domain::GetTaskUseCase>()->call(taskId);
    if (!self) co_return;
    // Cleared before the outcome is looked at, so that a failed load can be tried again.
    loadingTaskIds.update([&](QSet<qint64>& ids) { ids.remove(taskId); });
    if (answer.isLeft()) {
        failedTaskIds.update([&](QSet<qint64>& ids) { ids.insert(taskId); });
        co_return;
    }
    // The check comes first so that the set is updated only when there is a failure to clear.
    if (failedTaskIds.value().contains(taskId)) failedTaskIds.update([&](QSet<qint64>& ids) { ids.remove(taskId); });
    const auto found = find(taskId);
    if (!found) co_return;
    const TaskEntity received = answer.right();
    updateTask(taskId, [&](const TaskEntity&) { return received; });
    const QString key = keyOf(received);
    // The fresh copy went into the card's old column, so a changed status needs a move too. If the
    // board has no column for the new status, the card stays where it is.
    if (key != found->column.key && columnIndex(key) >= 0) moveLocally(received, found->column.key, key);
}

// Blank text is ignored. Comments are kept per task with the newest first, and are not sent to the
// service.
void CrmTasksController::addComment(qint64 taskId, const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return;
    const common::DateTime at = now();
    comments.update([&](QHash<qint64, QList<CrmTaskComment>>& all) {
        all[taskId].prepend(CrmTaskComment{trimmed, at});
    });
}

// A task without comments gives an empty list, and asking doesn't add an entry for it.
QList<CrmTaskComment> CrmTasksController::commentsOf(qint64 taskId) const { return comments.value().value(taskId); }

}  // namespace crm
