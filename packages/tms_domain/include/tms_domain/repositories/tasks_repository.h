#pragma once

#include <optional>

#include <qcoro/qcorotask.h>

#include "common/result.h"
#include "tms_domain/entities/my_tasks_summary_entity.h"
#include "tms_domain/entities/task_priority_level.h"
#include "tms_domain/entities/task_status_entity.h"
#include "tms_domain/entities/tasks_page_entity.h"

namespace tms_domain {

// Tasks, task statuses and the signed-in user's task summary of the task
// service. Failures come back as values.
class TasksRepository {
public:
    virtual ~TasksRepository() = default;

    // One page of a project's tasks; the first page is 1.
    virtual QCoro::Task<common::Result<TasksPageEntity>> getTasks(qint64 page, qint64 project) = 0;
    // Changes what is given and leaves the rest; gives the changed task, or
    // none when the answer carries no readable task.
    virtual QCoro::Task<common::Result<std::optional<TaskEntity>>> updateTask(qint64 id,
                                                                              std::optional<QList<qint64>> assignees,
                                                                              std::optional<TaskPriorityLevel> priority,
                                                                              std::optional<qint64> status) = 0;
    // Every status, ordered by position.
    virtual QCoro::Task<common::Result<QList<TaskStatusEntity>>> getStatuses() = 0;
    virtual QCoro::Task<common::Result<MyTasksSummaryEntity>> getMyTasksSummary() = 0;
};

}  // namespace tms_domain
