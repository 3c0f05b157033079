#pragma once

#include <optional>

#include <QList>

#include "hrm_domain/entities/task_entity.h"

namespace hrm_domain {

// One page of the recruiting task list.
struct TasksPageEntity {
    qint64 count = 0;                // matching tasks over all pages
    std::optional<qint64> next;      // the next page's number; none on the last page
    std::optional<qint64> previous;  // none on the first page
    QList<TaskEntity> tasks;

    bool operator==(const TasksPageEntity&) const = default;
    QString toString() const;
};

size_t qHash(const TasksPageEntity& record, size_t seed = 0);

}  // namespace hrm_domain
