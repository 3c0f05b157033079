#pragma once

#include <optional>

#include <qcoro/qcorotask.h>

#include "common/result.h"
#include "hrm_domain/entities/hrm_new_task.h"
#include "hrm_domain/entities/hrm_option_entity.h"
#include "hrm_domain/entities/hrm_tasks_filter.h"
#include "hrm_domain/entities/tasks_page_entity.h"

namespace hrm_domain {

// Recruiting tasks and the option lists of their pickers. Failures come back
// as values.
class TasksRepository {
public:
    virtual ~TasksRepository() = default;

    // One page of the tasks that match; no page asks for the first.
    virtual QCoro::Task<common::Result<TasksPageEntity>> getTasks(HrmTasksFilter filter,
                                                                  std::optional<qint64> page) = 0;
    // The created task, or none when the answer carries no readable task.
    virtual QCoro::Task<common::Result<std::optional<TaskEntity>>> createTask(HrmNewTask task) = 0;
    virtual QCoro::Task<common::Result<QList<HrmOptionEntity>>> getOptions(HrmOptionKind kind) = 0;
};

}  // namespace hrm_domain
