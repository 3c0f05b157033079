#pragma once

#include <optional>

#include <QString>

namespace tms_domain {

// The priorities a task update can set, most pressing first.
enum class TaskPriorityLevel { urgent, high, normal, low };

// The text sent as "priority".
QString wireText(TaskPriorityLevel level);
// "TaskPriorityLevel." and the level's name, such as "TaskPriorityLevel.high".
QString toString(TaskPriorityLevel level);

// The first level whose wire text equals `text` exactly; none for any other text.
std::optional<TaskPriorityLevel> taskPriorityLevelFromValue(const std::optional<QString>& text);

}  // namespace tms_domain
