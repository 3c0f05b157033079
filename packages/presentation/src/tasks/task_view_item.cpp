/*
 * Holds the rules that turn a task's raw fields into status, priority and period, and that sort
 * tasks into smart lists. Periods come from whole local days between today and the due date, and
 * the smart lists and the grouping build on them. The current time goes through TaskClock, whose
 * source can be replaced for the whole process. Unknown text from the service falls back to a
 * default and is not reported.
 */
#include "presentation/tasks/task_view_item.h"

namespace presentation {

namespace {

// An empty function means the system clock. The reference lets TaskClock::set write the same
// static that now() reads.
std::function<QDateTime()>& clockOverride() {
    static std::function<QDateTime()> now;
    return now;
}

}  // namespace

QString toString(TaskSource value) {
    // The value is the index, so the names have to follow the order of the enum, and a new value
    // needs its name here or the read runs past the array. The other toString tables work the same
    // way.
    static const char* const names[] = {"personal", "crm", "hrm", "project"};
    return QStringLiteral("TaskSource.") + QLatin1String(names[int(value)]);
}

QString toString(TaskPeriod value) {
    static const char* const names[] = {"overdue", "today", "next", "noDate"};
    return QStringLiteral("TaskPeriod.") + QLatin1String(names[int(value)]);
}

QString toString(TaskStatus value) {
    static const char* const names[] = {"todo", "inProgress", "inReview"};
    return QStringLiteral("TaskStatus.") + QLatin1String(names[int(value)]);
}

QString toString(TaskPriority value) { return QStringLiteral("TaskPriority.") + taskPriorityName(value); }

QString toString(TaskSmartList value) {
    static const char* const names[] = {"today", "scheduled", "all", "highPriority", "overdue", "noDate"};
    return QStringLiteral("TaskSmartList.") + QLatin1String(names[int(value)]);
}

TaskStatus taskStatusFromState(const std::optional<QString>& state) {
    if (!state) return TaskStatus::todo;
    if (*state == QLatin1String("in_progress") || *state == QLatin1String("started")) return TaskStatus::inProgress;
    if (*state == QLatin1String("in_review") || *state == QLatin1String("review")) return TaskStatus::inReview;
    return TaskStatus::todo;
}

// The scale has three steps, so "urgent" and "high" become the same value; missing or unknown text
// counts as normal.
TaskPriority taskPriorityFromText(const std::optional<QString>& text) {
    if (!text) return TaskPriority::normal;
    if (*text == QLatin1String("urgent") || *text == QLatin1String("high")) return TaskPriority::high;
    if (*text == QLatin1String("low")) return TaskPriority::low;
    return TaskPriority::normal;
}

QString taskPriorityName(TaskPriority priority) {
    switch (priority) {
        case TaskPriority::high: return QStringLiteral("high");
        case TaskPriority::normal: return QStringLiteral("normal");
        case TaskPriority::low: return QStringLiteral("low");
    }
    return QStringLiteral("normal");
}

QDateTime TaskClock::now() {
    const auto& now = clockOverride();
    return now ? now().toLocalTime() : QDateTime::currentDateTime();
}

void TaskClock::set(std::function<QDateTime()> now) { clockOverride() = std::move(now); }

std::optional<qint64> TaskViewItem::daysUntilDue() const {
    if (!dueDate) return std::nullopt;
    return daysUntilDue(TaskClock::today());
}

std::optional<qint64> TaskViewItem::daysUntilDue(const QDate& today) const {
    if (!dueDate) return std::nullopt;
    // Converts to local time before taking the date. Due at 23:30 UTC on 3 March is 01:30 on 4
    // March in a UTC+2 zone, so on 4 March the result is 0, not -1.
    return today.daysTo(dueDate->toLocalTime().date());
}

TaskPeriod TaskViewItem::period() const {
    if (!dueDate) return TaskPeriod::noDate;
    return period(TaskClock::today());
}

// Goes by the day and ignores the time: a task due at 09:00 still counts as today at 18:00 and
// becomes overdue at midnight.
TaskPeriod TaskViewItem::period(const QDate& today) const {
    const auto days = daysUntilDue(today);
    if (!days) return TaskPeriod::noDate;
    if (*days < 0) return TaskPeriod::overdue;
    if (*days == 0) return TaskPeriod::today;
    return TaskPeriod::next;
}

// Gives the title key, the icon name for taskIcon and two colours of each list.
TaskSmartListStyle taskSmartListStyle(TaskSmartList list) {
    switch (list) {
        case TaskSmartList::today:
            return {QStringLiteral("today"), QStringLiteral("today"), QColor::fromRgba(0xFF7DB4F0),
                    QColor::fromRgba(0xFF4A86D9)};
        case TaskSmartList::scheduled:
            return {QStringLiteral("scheduled"), QStringLiteral("calendar_month"), QColor::fromRgba(0xFFEC9A9A),
                    QColor::fromRgba(0xFFD96A6A)};
        case TaskSmartList::all:
            return {QStringLiteral("all_key"), QStringLiteral("inbox"), QColor::fromRgba(0xFF5A5A5E),
                    QColor::fromRgba(0xFF2C2C2E)};
        case TaskSmartList::highPriority:
            return {QStringLiteral("task_high_priority"), QStringLiteral("flag"), QColor::fromRgba(0xFFF5C99A),
                    QColor::fromRgba(0xFFE3A15C)};
        case TaskSmartList::overdue:
            return {QStringLiteral("task_overdue"), QStringLiteral("alarm"), QColor::fromRgba(0xFFEC94B2),
                    QColor::fromRgba(0xFFD5618A)};
        case TaskSmartList::noDate:
            return {QStringLiteral("task_no_date"), QStringLiteral("event_busy"), QColor::fromRgba(0xFFADB3BB),
                    QColor::fromRgba(0xFF858C96)};
    }
    return {};
}

bool taskSmartListMatches(TaskSmartList list, const TaskViewItem& item) {
    switch (list) {
        case TaskSmartList::today: return item.period() == TaskPeriod::today;
        // Scheduled starts tomorrow; tasks due today appear in their own list and not here.
        case TaskSmartList::scheduled: return item.period() == TaskPeriod::next;
        case TaskSmartList::all: return true;
        case TaskSmartList::highPriority: return item.priority == TaskPriority::high;
        case TaskSmartList::overdue: return item.period() == TaskPeriod::overdue;
        case TaskSmartList::noDate: return item.period() == TaskPeriod::noDate;
    }
    return false;
}

QList<TaskRow> groupedByPeriod(const QList<TaskRow>& rows) {
    // One pass to find each row's period against today, read once; one to list them.
    const QDate today = TaskClock::today();
    QList<TaskPeriod> periods;
    periods.reserve(rows.size());
    for (const TaskRow& row : rows) periods << row->period(today);
    QList<TaskRow> grouped;
    grouped.reserve(rows.size());
    // Goes through the periods in the order of kTaskPeriods and picks the matching rows each time,
    // so rows of one period keep their order from the input. A period left out of kTaskPeriods
    // would drop its rows from the result.
    for (TaskPeriod period : kTaskPeriods) {
        for (qsizetype i = 0; i < rows.size(); ++i)
            if (periods[i] == period) grouped << rows[i];
    }
    return grouped;
}

}  // namespace presentation
