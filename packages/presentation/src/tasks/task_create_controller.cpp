/*
 * Turns the current values of the create form into a task view item and words a due day for the
 * form's chip.
 */
#include "presentation/tasks/task_create_controller.h"

#include "presentation/tasks/task_styles.h"
#include "shared/framework/translations.h"

namespace presentation {

TaskViewItem TaskCreateController::buildTask(const QString& description, const QString& key) const {
    TaskViewItem item;
    item.key = key;
    item.title = name.value().trimmed();
    item.description = description.trimmed();
    item.subtitle = shared::tr(QStringLiteral("my_tasks"));
    item.source = source.value().value_or(TaskSource::personal);
    item.status = status.value();
    item.priority = priority.value();
    // The form holds a day without an hour: midnight fills the time, and hasDueTime stays false.
    item.dueDate = QDateTime(dueDate.value(), QTime(0, 0));
    item.hasDueTime = false;
    item.isUrgent = false;
    return item;
}

QString taskCreateDueLabel(const QDate& due) {
    const qint64 days = TaskClock::daysFromToday(due);
    // 0 and 1 become words; other counts, negative ones too, take the date.
    if (days == 0) return shared::tr(QStringLiteral("today"));
    if (days == 1) return shared::tr(QStringLiteral("tomorrow"));
    return taskDateText(due, QStringLiteral("d MMM"));
}

}  // namespace presentation
