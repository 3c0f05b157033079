#pragma once

#include <optional>

#include <QDate>

#include "presentation/tasks/task_view_item.h"
#include "shared/framework/base_getx_controller.h"

namespace presentation {

// The new-task form's choices: the name, the kind, the due day (tomorrow at
// first), the status and the priority.
class TaskCreateController : public shared::BaseGetXController {
    Q_OBJECT
public:
    shared::Rx<QString> name;
    shared::Rx<std::optional<TaskSource>> source{std::nullopt};
    shared::Rx<QDate> dueDate{tomorrow()};
    shared::Rx<TaskStatus> status{TaskStatus::todo};
    shared::Rx<TaskPriority> priority{TaskPriority::normal};

    // Tomorrow's date (its local midnight is the due time).
    static QDate tomorrow() { return TaskClock::today().addDays(1); }
    bool canAdd() const { return !name.value().trimmed().isEmpty(); }
    // The new row: trimmed texts, personal when no kind was chosen, due at
    // the chosen day's local midnight, no time of day, not urgent.
    TaskViewItem buildTask(const QString& description, const QString& key) const;
};

// "today", "tomorrow", else the day as "d MMM": calendar days from today.
QString taskCreateDueLabel(const QDate& due);

}  // namespace presentation
