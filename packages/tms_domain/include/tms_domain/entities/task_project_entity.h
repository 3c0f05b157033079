#pragma once

#include <QString>

namespace tms_domain {

// The project a task belongs to, as the task carries it.
struct TaskProjectEntity {
    qint64 id = 0;
    QString key;
    QString name;

    bool operator==(const TaskProjectEntity&) const = default;
    QString toString() const;
};

}  // namespace tms_domain
