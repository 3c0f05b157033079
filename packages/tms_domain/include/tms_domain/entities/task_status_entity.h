#pragma once

#include <optional>

#include <QString>

namespace tms_domain {

// One task status of the task service; its id is what a task update sends.
struct TaskStatusEntity {
    qint64 id = 0;
    QString name;
    std::optional<QString> state;
    std::optional<QString> stateGroup;  // the state when the service sends no group
    std::optional<QString> color;       // never the empty text
    qint64 position = 0;
    bool isClosed = false;
    bool isDefault = false;

    // Closed, or in the state group "done" or "closed" (compared exactly).
    bool isDone() const {
        return isClosed || stateGroup == QLatin1String("done") || stateGroup == QLatin1String("closed");
    }

    bool operator==(const TaskStatusEntity&) const = default;
    QString toString() const;
};

}  // namespace tms_domain
