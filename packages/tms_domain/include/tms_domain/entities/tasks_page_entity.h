#pragma once

#include <QList>

#include "tms_domain/entities/task_entity.h"

namespace tms_domain {

// One page of a project's tasks.
struct TasksPageEntity {
    qint64 count = 0;
    bool hasMore = false;
    QList<TaskEntity> tasks;

    bool operator==(const TasksPageEntity&) const = default;
    QString toString() const;
};

}  // namespace tms_domain
