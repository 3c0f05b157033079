#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "common/date_time.h"
#include "tms_domain/entities/task_project_entity.h"
#include "tms_domain/entities/task_status_entity.h"
#include "tms_domain/entities/task_type_entity.h"
#include "tms_domain/entities/tms_user_entity.h"

namespace tms_domain {

// One task of the task service. Texts the service leaves out are empty,
// counts 0; dates are local.
struct TaskEntity {
    qint64 id = 0;
    QString key;
    QString title;
    std::optional<QString> description;
    std::optional<TaskStatusEntity> status;
    std::optional<TaskTypeEntity> type;
    // The wire priority text; the known ones are those of TaskPriorityLevel.
    std::optional<QString> priority;
    QList<TmsUserEntity> assignees;
    std::optional<TmsUserEntity> author;
    std::optional<TmsUserEntity> modifier;
    std::optional<qint64> projectId;
    std::optional<TaskProjectEntity> project;
    std::optional<common::DateTime> startDate;
    std::optional<common::DateTime> dueDate;
    std::optional<common::DateTime> completedAt;
    bool isCompleted = false;
    bool isBlocked = false;
    qint64 subtaskCount = 0;
    qint64 subtaskDoneCount = 0;
    qint64 commentCount = 0;
    qint64 trackedMinutes = 0;
    std::optional<common::DateTime> createdAt;
    std::optional<common::DateTime> modifiedAt;
    std::optional<QString> webUrl;

    bool operator==(const TaskEntity&) const = default;
    QString toString() const;
};

}  // namespace tms_domain
