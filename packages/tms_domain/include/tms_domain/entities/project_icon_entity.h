#pragma once

#include <optional>

#include <QString>

namespace tms_domain {

// The icon of a project or of a task type.
struct ProjectIconEntity {
    QString name;
    std::optional<QString> color;

    bool operator==(const ProjectIconEntity&) const = default;
};

}  // namespace tms_domain
