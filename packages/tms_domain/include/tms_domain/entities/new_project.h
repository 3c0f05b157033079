#pragma once

#include <optional>

#include <QDate>
#include <QString>

namespace tms_domain {

// Who may see a project.
// "public" and "private" are C++ keywords, hence the trailing underscore.
enum class ProjectVisibility { public_, private_ };

// The text sent as "visibility".
QString wireText(ProjectVisibility visibility);
// "ProjectVisibility.public" or "ProjectVisibility.private".
QString toString(ProjectVisibility visibility);

// A project to create, as the user typed it; the repository trims the texts.
struct NewProject {
    QString name;
    QString key;
    QString description;
    std::optional<QDate> startDate;
    std::optional<QDate> dueDate;
    std::optional<qint64> hoursBudgetMinutes;
    ProjectVisibility visibility = ProjectVisibility::public_;

    bool operator==(const NewProject&) const = default;
};

}  // namespace tms_domain
