#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include <QColor>
#include <QDateTime>
#include <QString>

#include "tms_domain/entities/task_entity.h"

namespace presentation {

// Where a task row comes from.
enum class TaskSource { personal, crm, hrm, project };
// The due grouping of a row, in the order the lists show them.
enum class TaskPeriod { overdue, today, next, noDate };
enum class TaskStatus { todo, inProgress, inReview };
enum class TaskPriority { high, normal, low };
// The six fixed lists of the task screens, in the order they are laid out.
enum class TaskSmartList { today, scheduled, all, highPriority, overdue, noDate };

inline constexpr std::array kTaskPeriods{TaskPeriod::overdue, TaskPeriod::today, TaskPeriod::next, TaskPeriod::noDate};
inline constexpr std::array kTaskSmartLists{TaskSmartList::today,   TaskSmartList::scheduled,
                                            TaskSmartList::all,     TaskSmartList::highPriority,
                                            TaskSmartList::overdue, TaskSmartList::noDate};
inline constexpr std::array kTaskSources{TaskSource::personal, TaskSource::crm, TaskSource::hrm, TaskSource::project};
inline constexpr std::array kTaskStatuses{TaskStatus::todo, TaskStatus::inProgress, TaskStatus::inReview};
inline constexpr std::array kTaskPriorities{TaskPriority::high, TaskPriority::normal, TaskPriority::low};

// "TaskSource.personal", "TaskSmartList.highPriority", ...
QString toString(TaskSource value);
QString toString(TaskPeriod value);
QString toString(TaskStatus value);
QString toString(TaskPriority value);
QString toString(TaskSmartList value);

// A status's state text: "in_progress" and "started" are in progress,
// "in_review" and "review" in review, anything else (and none) to do.
TaskStatus taskStatusFromState(const std::optional<QString>& state);
// A priority text: "urgent" and "high" are high, "low" low, anything else normal.
TaskPriority taskPriorityFromText(const std::optional<QString>& text);
// "high", "normal" or "low": the priority's own name.
QString taskPriorityName(TaskPriority priority);

// The clock of the task screens: the local time now. Tests set their own.
class TaskClock {
public:
    static QDateTime now();
    static QDate today() { return now().date(); }
    // None: the system clock again.
    static void set(std::function<QDateTime()> now);
    // Calendar days from today to `day`: 1 for tomorrow whatever the clocks
    // do in between.
    static qint64 daysFromToday(const QDate& day) { return today().daysTo(day); }
};

// One task row of every task list: a task of the task service, or one
// created in this run.
struct TaskViewItem {
    QString key;
    QString title;
    QString description;
    QString subtitle;
    TaskSource source = TaskSource::personal;
    TaskStatus status = TaskStatus::todo;
    TaskPriority priority = TaskPriority::normal;
    std::optional<QDateTime> dueDate;  // local
    bool hasDueTime = false;
    bool isUrgent = false;  // fixed when the row is made
    std::optional<tms_domain::TaskEntity> tmsTask;

    // Calendar days from today to the due day; none without a due date.
    std::optional<qint64> daysUntilDue() const;
    std::optional<qint64> daysUntilDue(const QDate& today) const;
    // Computed at each use, so a row moves from next to today to overdue as days pass.
    TaskPeriod period() const;
    // The same against a day read once for a whole list (reading the clock
    // reads the system's time zone each time).
    TaskPeriod period(const QDate& today) const;

    bool operator==(const TaskViewItem&) const = default;
};

// A row as the lists hold it: one object, shared and never changed. The
// desktop page knows its open task by this object.
using TaskRow = std::shared_ptr<const TaskViewItem>;
inline TaskRow makeTaskRow(TaskViewItem item) { return std::make_shared<const TaskViewItem>(std::move(item)); }

// How a smart list is shown and which rows it holds.
struct TaskSmartListStyle {
    QString labelKey;
    QString iconName;  // "today", "calendar_month", "inbox", "flag", "alarm", "event_busy"
    QColor gradientStart;
    QColor gradientEnd;
    QColor accent() const { return gradientEnd; }
};
TaskSmartListStyle taskSmartListStyle(TaskSmartList list);
bool taskSmartListMatches(TaskSmartList list, const TaskViewItem& item);

// The rows listed period by period (overdue, today, next, no date), each
// period keeping the order of `rows`.
QList<TaskRow> groupedByPeriod(const QList<TaskRow>& rows);

}  // namespace presentation
