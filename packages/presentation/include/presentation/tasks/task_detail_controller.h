#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QDateTime>

#include "presentation/tasks/task_view_item.h"
#include "shared/framework/base_getx_controller.h"
#include "tms_domain/entities/task_priority_level.h"
#include "tms_domain/entities/task_status_entity.h"
#include "tms_domain/entities/tms_user_entity.h"
#include "tms_domain/usecases/update_task_use_case.h"

namespace presentation {

enum class TaskDetailTab { details, activity };
enum class TaskActivityFilter { all, comments, changes };
enum class TaskActivityKind { created, changed, comment };

struct TaskActivityViewItem {
    TaskActivityKind kind = TaskActivityKind::created;
    std::optional<tms_domain::TmsUserEntity> actor;
    QDateTime time;  // local
    bool operator==(const TaskActivityViewItem&) const = default;
};

struct TaskActivityGroup {
    QList<TaskActivityViewItem> items;
    QString label;
    bool operator==(const TaskActivityGroup&) const = default;
};

// One task's details: the task-service record behind the row, its status,
// priority and assignee changes (shown at once, stored with one update, put
// back on failure, announced with "tmsTaskUpdated"), its activity and the
// chosen tab and filter. A row without a task-service record is read-only.
class TaskDetailController : public shared::BaseGetXController {
    Q_OBJECT
public:
    explicit TaskDetailController(TaskRow task, QObject* parent = nullptr);

    const TaskRow task;
    shared::Rx<TaskDetailTab> tab{TaskDetailTab::details};
    shared::Rx<TaskActivityFilter> filter{TaskActivityFilter::all};
    shared::Rx<std::optional<tms_domain::TaskEntity>> tmsTaskValue;
    shared::RxList<tms_domain::TaskStatusEntity> statuses;

    void onInit() override;

    const std::optional<tms_domain::TaskEntity>& tmsTask() const { return tmsTaskValue.value(); }
    bool canEdit() const { return tmsTask().has_value(); }

    QList<TaskActivityViewItem> activity() const;
    // The filtered entries by local calendar day: "today", "yesterday", else
    // the day as "d MMMM yyyy" in `locale`.
    QList<TaskActivityGroup> activityByDay(const QString& locale) const;

    // Each completes with true when nothing had to change or the change was
    // stored, false when the update failed (the previous value is shown again).
    QCoro::Task<bool> setStatus(tms_domain::TaskStatusEntity status);
    QCoro::Task<bool> setPriority(tms_domain::TaskPriorityLevel level);
    QCoro::Task<bool> setAssignees(QList<tms_domain::TmsUserEntity> users);

private:
    // The fields one update changes, put back alone when it fails.
    enum class Fields { status, priority, assignees };
    QCoro::Task<bool> update(tms_domain::TaskEntity optimistic, tms_domain::UpdateTaskUseCaseParams params,
                             Fields fields);
    QCoro::Task<> loadStatuses();
};

}  // namespace presentation
