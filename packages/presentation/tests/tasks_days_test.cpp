// Day counts across the clock change of 30 March 2025 in Bucharest, where
// that day has 23 hours: every count is of calendar days, so a task due
// tomorrow is not "today" and one due yesterday is overdue.
#include <gtest/gtest.h>

#include "presentation/tasks/task_create_controller.h"
#include "presentation/tasks/task_detail_controller.h"
#include "presentation/tasks/task_list_controller.h"
#include "presentation/tasks/task_row_delegate.h"
#include "tasks_fixture.h"

namespace tasks_test {
namespace {

using namespace presentation;

// The zone is a member, so it holds for the whole life of the fixture object. "Now" is not set
// here: a test calls setNow before it builds or reads a task.
class DaysTest : public TasksTest {
protected:
    TimeZoneScope m_zone{"Europe/Bucharest"};
};

// Midnight stands for "no time given", so dueOn(day) yields a task due on a day with hasDueTime
// false.
TaskViewItem dueOn(QDate day, QTime at = QTime(0, 0)) {
    TaskViewItem item;
    item.dueDate = QDateTime(day, at);
    item.hasDueTime = at != QTime(0, 0);
    return item;
}

TEST_F(DaysTest, TheShortDayIsStillADay) {
    // This guards the cases below. At 03:00 the clocks go to 04:00, so the two midnights lie 82800
    // seconds apart instead of 86400, and a count made by dividing seconds by 86400 would give 0.
    // On a system without the zone's rules the test stops here.
    ASSERT_EQ(QDateTime(QDate(2025, 3, 30), QTime(0, 0)).secsTo(QDateTime(QDate(2025, 3, 31), QTime(0, 0))), 23 * 3600)
        << "the zone has its clock change here";
    // In the first case the due midnight is 22 real hours after 01:00, yet the count must be 1. In
    // the third the due midnight passed almost a day ago, yet the task is still due today because
    // it has no time.
    const struct {
        const char* name;
        QDateTime now;
        QDate due;
        qint64 days;
        TaskPeriod period;
    } cases[] = {
        {"tomorrow across the short night", QDateTime(QDate(2025, 3, 30), QTime(1, 0)), QDate(2025, 3, 31), 1,
         TaskPeriod::next},
        {"yesterday across the short night", QDateTime(QDate(2025, 3, 31), QTime(23, 30)), QDate(2025, 3, 30), -1,
         TaskPeriod::overdue},
        {"today late at night", QDateTime(QDate(2025, 3, 30), QTime(23, 59)), QDate(2025, 3, 30), 0, TaskPeriod::today},
        {"a week across it", QDateTime(QDate(2025, 3, 27), QTime(12, 0)), QDate(2025, 4, 3), 7, TaskPeriod::next},
        {"the day before", QDateTime(QDate(2025, 3, 29), QTime(22, 0)), QDate(2025, 3, 30), 1, TaskPeriod::next},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // daysUntilDue() and period() take no date, so the clock has to be set before they are
        // called.
        setNow(c.now);
        const TaskViewItem item = dueOn(c.due);
        EXPECT_EQ(item.daysUntilDue(), c.days);
        EXPECT_EQ(item.period(), c.period);
    }
}

TEST_F(DaysTest, RowsMadeOnTheShortDayAreUrgentOnlyWhenPastDue) {
    setNow(QDateTime(QDate(2025, 3, 31), QTime(8, 0)));
    tms_domain::TaskEntity task;
    task.id = 1;
    // A low priority keeps the priority from making the task urgent, which leaves the due date as
    // the cause.
    task.priority = QStringLiteral("low");
    task.dueDate = common::DateTime::local(2025, 3, 30);
    // The urgency is a field filled in by fromTms, so the conversion has to come after setNow.
    const TaskViewItem yesterday = TaskListController::fromTms(task);
    EXPECT_TRUE(yesterday.isUrgent);
    EXPECT_EQ(yesterday.period(), TaskPeriod::overdue);
    EXPECT_EQ(taskDueLook(yesterday).color, QColor::fromRgba(0xFFB91C1C));

    // The clock moves back a day, and the same record is converted afresh with a new due date.
    setNow(QDateTime(QDate(2025, 3, 30), QTime(8, 0)));
    task.dueDate = common::DateTime::local(2025, 3, 31);
    const TaskViewItem tomorrow = TaskListController::fromTms(task);
    EXPECT_FALSE(tomorrow.isUrgent);
    EXPECT_EQ(taskDueLook(tomorrow).label, "Mon 31 Mar");
}

TEST_F(DaysTest, TheNewTaskSheetCountsCalendarDays) {
    setNow(QDateTime(QDate(2025, 3, 30), QTime(10, 0)));
    EXPECT_EQ(TaskCreateController::tomorrow(), QDate(2025, 3, 31));
    EXPECT_EQ(taskCreateDueLabel(QDate(2025, 3, 30)), "Today");
    EXPECT_EQ(taskCreateDueLabel(QDate(2025, 3, 31)), "Tomorrow");
    EXPECT_EQ(taskCreateDueLabel(QDate(2025, 4, 1)), "1 Apr");
    // From 23:00 on the 29th to midnight of the 31st is 1 + 23 = 24 hours, which elapsed time
    // would call one day. By the calendar it is two, so the 31st shows as a date here and not as
    // "Tomorrow".
    setNow(QDateTime(QDate(2025, 3, 29), QTime(23, 0)));
    EXPECT_EQ(taskCreateDueLabel(QDate(2025, 3, 31)), "31 Mar") << "two days ahead";
}

TEST_F(DaysTest, ActivityOfTheShortDayIsYesterdayTheDayAfter) {
    setNow(QDateTime(QDate(2025, 3, 31), QTime(0, 30)));
    tms_domain::TaskEntity task;
    task.id = 1;
    // The two times are 23 hours and 10 minutes apart, less than a full day, but fall on two
    // calendar days. They must form two groups, the newer one first.
    task.createdAt = common::DateTime::local(2025, 3, 30, 0, 10);
    task.modifiedAt = common::DateTime::local(2025, 3, 31, 0, 20);
    TaskDetailController controller(makeTaskRow(TaskListController::fromTms(task)));
    QStringList labels;
    for (const auto& group : controller.activityByDay(QStringLiteral("en"))) labels << group.label;
    EXPECT_EQ(labels, (QStringList{"Today", "Yesterday"}));
}

}  // namespace
}  // namespace tasks_test
