// The text forms of the task-service entities, each from the one list of its
// fields in declaration order (common/record_form.h).
#include <array>

#include "common/record_form.h"
#include "tms_domain/entities/my_tasks_summary_entity.h"
#include "tms_domain/entities/new_project.h"
#include "tms_domain/entities/projects_page_entity.h"
#include "tms_domain/entities/task_priority_level.h"
#include "tms_domain/entities/tasks_page_entity.h"
#include "tms_domain/entities/users_page_entity.h"

namespace tms_domain {

using common::record_form::enumText;

QString toString(ProjectVisibility visibility) {
    // Listed in enumerator order, without the trailing underscore: private_ gives
    // "ProjectVisibility.private". A change to the order of the enum has to be made here too.
    static constexpr std::array names{"public", "private"};
    return enumText("ProjectVisibility", names, visibility);
}

// Differs from wireText, which gives the bare word: high is "TaskPriorityLevel.high" here and
// "high" on the wire.
QString toString(TaskPriorityLevel level) {
    static constexpr std::array names{"urgent", "high", "normal", "low"};
    return enumText("TaskPriorityLevel", names, level);
}

// Out can be any type with a field(name, value) member; the record type picks the overload. A
// field added to a struct needs its line here as well: the defaulted operator== takes it up by
// itself, so without the line two unequal records could have the same text.
template <class Out>
void fieldsOf(const TmsUserEntity& r, Out& out) {
    out.field("id", r.id);
    out.field("ssoId", r.ssoId);
    out.field("fullName", r.fullName);
    out.field("email", r.email);
    out.field("photoUrl", r.photoUrl);
}

template <class Out>
void fieldsOf(const UsersPageEntity& r, Out& out) {
    out.field("count", r.count);
    out.field("hasMore", r.hasMore);
    // The list is handed over whole, so how its users are written is up to Out.
    out.field("users", r.users);
}

template <class Out>
void fieldsOf(const ProjectIconEntity& r, Out& out) {
    out.field("name", r.name);
    out.field("color", r.color);
}

// Optional fields are passed as optionals, not unwrapped, so Out can tell an absent description
// from an empty one. The plain texts and counts have no such difference: a count the service left
// out is listed as 0.
template <class Out>
void fieldsOf(const ProjectEntity& r, Out& out) {
    out.field("id", r.id);
    out.field("name", r.name);
    out.field("key", r.key);
    out.field("description", r.description);
    out.field("status", r.status);
    out.field("color", r.color);
    out.field("icon", r.icon);
    out.field("owner", r.owner);
    out.field("startDate", r.startDate);
    out.field("dueDate", r.dueDate);
    out.field("completedAt", r.completedAt);
    out.field("archivedAt", r.archivedAt);
    out.field("tasksTotal", r.tasksTotal);
    out.field("tasksDone", r.tasksDone);
    out.field("progressPct", r.progressPct);
    out.field("overdue", r.overdue);
    out.field("peopleCount", r.peopleCount);
    out.field("webUrl", r.webUrl);
}

template <class Out>
void fieldsOf(const ProjectsPageEntity& r, Out& out) {
    out.field("count", r.count);
    out.field("hasMore", r.hasMore);
    out.field("projects", r.projects);
}

// Lists stored fields only. isDone() is derived and has no line, so a status in the group "done"
// may show isClosed as false and still count as done.
template <class Out>
void fieldsOf(const TaskStatusEntity& r, Out& out) {
    out.field("id", r.id);
    out.field("name", r.name);
    out.field("state", r.state);
    out.field("stateGroup", r.stateGroup);
    out.field("color", r.color);
    out.field("position", r.position);
    out.field("isClosed", r.isClosed);
    out.field("isDefault", r.isDefault);
}

template <class Out>
void fieldsOf(const TaskTypeEntity& r, Out& out) {
    out.field("id", r.id);
    out.field("name", r.name);
    out.field("iconName", r.iconName);
}

// Key comes before name here but after it in ProjectEntity; each list follows its own struct.
template <class Out>
void fieldsOf(const TaskProjectEntity& r, Out& out) {
    out.field("id", r.id);
    out.field("key", r.key);
    out.field("name", r.name);
}

template <class Out>
void fieldsOf(const TaskEntity& r, Out& out) {
    out.field("id", r.id);
    out.field("key", r.key);
    out.field("title", r.title);
    out.field("description", r.description);
    out.field("status", r.status);
    out.field("type", r.type);
    // This is the wire text as held by the task, not a TaskPriorityLevel, so a priority outside
    // the four known levels is listed too.
    out.field("priority", r.priority);
    out.field("assignees", r.assignees);
    out.field("author", r.author);
    out.field("modifier", r.modifier);
    // The id and the project record are separate optionals, and each is listed whether or not the
    // other is present.
    out.field("projectId", r.projectId);
    out.field("project", r.project);
    out.field("startDate", r.startDate);
    out.field("dueDate", r.dueDate);
    out.field("completedAt", r.completedAt);
    out.field("isCompleted", r.isCompleted);
    out.field("isBlocked", r.isBlocked);
    out.field("subtaskCount", r.subtaskCount);
    out.field("subtaskDoneCount", r.subtaskDoneCount);
    out.field("commentCount", r.commentCount);
    out.field("trackedMinutes", r.trackedMinutes);
    out.field("createdAt", r.createdAt);
    out.field("modifiedAt", r.modifiedAt);
    out.field("webUrl", r.webUrl);
}

// Same shape as the other two pages; only the name and type of the list differ.
template <class Out>
void fieldsOf(const TasksPageEntity& r, Out& out) {
    out.field("count", r.count);
    out.field("hasMore", r.hasMore);
    out.field("tasks", r.tasks);
}

template <class Out>
void fieldsOf(const MyTasksSummaryEntity& r, Out& out) {
    out.field("webUrl", r.webUrl);
    out.field("today", r.today);
    out.field("assigned", r.assigned);
    out.field("created", r.created);
    out.field("watching", r.watching);
    out.field("done", r.done);
    out.field("overdue", r.overdue);
    // Optional, unlike the counts around it, so no oldest overdue task can be told from one that
    // is 0 days late.
    out.field("overdueOldestDays", r.overdueOldestDays);
    out.field("dueToday", r.dueToday);
    out.field("runningTimers", r.runningTimers);
    out.field("dueThisWeek", r.dueThisWeek);
    out.field("dueThisWeekFrom", r.dueThisWeekFrom);
    out.field("dueThisWeekTo", r.dueThisWeekTo);
    out.field("doneThisWeek", r.doneThisWeek);
    // A signed difference: a fall of three against last week is held as -3.
    out.field("doneDeltaVsLastWeek", r.doneDeltaVsLastWeek);
    out.field("scheduled", r.scheduled);
    out.field("highPriority", r.highPriority);
    out.field("noDate", r.noDate);
}

// One line for each record that declares toString() in its header, placed after all the field
// lists so that the overloads for nested records are already declared. A new record needs both its
// fieldsOf and a line here.
RECORD_TEXT_FORM(TmsUserEntity)
RECORD_TEXT_FORM(UsersPageEntity)
RECORD_TEXT_FORM(ProjectIconEntity)
RECORD_TEXT_FORM(ProjectEntity)
RECORD_TEXT_FORM(ProjectsPageEntity)
RECORD_TEXT_FORM(TaskStatusEntity)
RECORD_TEXT_FORM(TaskTypeEntity)
RECORD_TEXT_FORM(TaskProjectEntity)
RECORD_TEXT_FORM(TaskEntity)
RECORD_TEXT_FORM(TasksPageEntity)
RECORD_TEXT_FORM(MyTasksSummaryEntity)

}  // namespace tms_domain
