#pragma once

#include <optional>

#include <QString>

namespace tms_domain {

// The icon of a project or of a task type.
struct ProjectIconEntity {
    QString name;
    std::optional<QString> color;

    bool operator==(const ProjectIconEntity&) const = default;
    QString toString() const;
};

}  // namespace tms_domain
