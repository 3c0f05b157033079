/*
 * Holds a task's type as a plain value, where an absent icon name differs from an empty one.
 */
#pragma once

#include <optional>

#include <QString>

namespace tms_domain {

struct TaskTypeEntity {
    qint64 id = 0;
    QString name;
    std::optional<QString> iconName;

    bool operator==(const TaskTypeEntity&) const = default;
    QString toString() const;
};

}  // namespace tms_domain
