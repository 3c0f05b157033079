#pragma once

#include <array>
#include <optional>

#include <QColor>
#include <QString>

#include "presentation/tasks/task_view_item.h"
#include "shared/icons/vector_icon.h"
#include "shared/theme/app_colors.h"
#include "tms_domain/entities/project_entity.h"

namespace presentation {

// The three colours of a priority or a status: light tint, dark shade and
// accent (the value's marker colour on every screen).
using TaskColors = std::array<QColor, 3>;

struct TaskPriorityStyle {
    static TaskColors colors(TaskPriority priority);
    // "task_priority_high", "task_priority_normal", "task_priority_low".
    static QString labelKey(TaskPriority priority);
    // The flag of the row's due line.
    static QColor flagColor(TaskPriority priority);
};

struct TaskStatusStyle {
    static TaskColors colors(TaskStatus status);
    // "task_status_todo", "task_status_in_progress", "task_status_in_review".
    static QString labelKey(TaskStatus status);
};

// The task service names its built-in statuses and kinds in English ("To do",
// "In progress", "Done", "Task", "Bug", ...): those show in the interface
// language. A name a team gave its own status or kind shows as it is.
QString taskStatusText(const QString& serviceName);
QString taskTypeText(const QString& serviceName);

// The tag a row shows for its source.
struct TaskSourceStyle {
    static QString tagKey(TaskSource source);
    static QColor tagColor(TaskSource source);
    static QColor tagBackground(TaskSource source);
    // "person", "two_people", "briefcase" or "folder".
    static QString tagIconName(TaskSource source);
};

// A project list's colour and icon.
struct ProjectListStyle {
    static inline const QRgb kFallbackAccent = shared::AppColors::secondary.s2.rgba();

    // The icon's colour text when it is a "#" (optional) and exactly six
    // hexadecimal digits; else the colour the project's colour name stands
    // for; none for a missing or unknown name.
    static std::optional<QColor> accent(const tms_domain::ProjectEntity& project);
    static QColor accentOrFallback(const tms_domain::ProjectEntity& project) {
        return accent(project).value_or(QColor::fromRgba(kFallbackAccent));
    }
    // The icon name shown for the project's icon ("folder" for any other).
    static QString iconName(const tms_domain::ProjectEntity& project);
};

// Exactly six hexadecimal digits after an optional first "#", fully opaque;
// none for anything else.
std::optional<QColor> colorFromHexText(const std::optional<QString>& text);

// The icons of the task screens by name ("today", "flag", "folder", ...);
// an unknown name gives the folder.
shared::VectorIcon taskIcon(const QString& name, const QColor& color, qreal size);

// Dates in the interface language: `pattern` in Qt's form ("d MMM", "ddd d MMM").
QString taskDateText(const QDate& date, const QString& pattern);
QString taskDateTimeText(const QDateTime& time, const QString& pattern);

}  // namespace presentation
