// The texts the task service receives for the two choices whose values it
// does not document: kept here, together, so they are settled in one place.
#include "tms_domain/entities/new_project.h"
#include "tms_domain/entities/task_priority_level.h"

namespace tms_domain {

QString wireText(ProjectVisibility visibility) {
    switch (visibility) {
        case ProjectVisibility::public_: return QStringLiteral("public");
        case ProjectVisibility::private_: return QStringLiteral("private");
    }
    return QStringLiteral("public");
}

QString wireText(TaskPriorityLevel level) {
    switch (level) {
        case TaskPriorityLevel::urgent: return QStringLiteral("urgent");
        case TaskPriorityLevel::high: return QStringLiteral("high");
        case TaskPriorityLevel::normal: return QStringLiteral("normal");
        case TaskPriorityLevel::low: return QStringLiteral("low");
    }
    return QStringLiteral("normal");
}

std::optional<TaskPriorityLevel> taskPriorityLevelFromValue(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    for (auto level :
         {TaskPriorityLevel::urgent, TaskPriorityLevel::high, TaskPriorityLevel::normal, TaskPriorityLevel::low})
        if (wireText(level) == *text) return level;
    return std::nullopt;
}

}  // namespace tms_domain
