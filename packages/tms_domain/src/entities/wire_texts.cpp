// The texts the task service receives for the two choices whose values it
// does not document: kept here, together, so they are settled in one place.
#include "tms_domain/entities/new_project.h"
#include "tms_domain/entities/task_priority_level.h"

namespace tms_domain {

QString wireText(ProjectVisibility visibility) {
    switch (visibility) {
        case ProjectVisibility::Public: return QStringLiteral("public");
        case ProjectVisibility::Private: return QStringLiteral("private");
    }
    return QStringLiteral("public");
}

QString wireText(TaskPriorityLevel level) {
    switch (level) {
        case TaskPriorityLevel::Urgent: return QStringLiteral("urgent");
        case TaskPriorityLevel::High: return QStringLiteral("high");
        case TaskPriorityLevel::Normal: return QStringLiteral("normal");
        case TaskPriorityLevel::Low: return QStringLiteral("low");
    }
    return QStringLiteral("normal");
}

std::optional<TaskPriorityLevel> taskPriorityLevelFromValue(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    for (auto level :
         {TaskPriorityLevel::Urgent, TaskPriorityLevel::High, TaskPriorityLevel::Normal, TaskPriorityLevel::Low})
        if (wireText(level) == *text) return level;
    return std::nullopt;
}

}  // namespace tms_domain
