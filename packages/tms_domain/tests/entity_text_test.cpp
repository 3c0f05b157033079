/*
 * Pins the exact text that toString gives for the domain's enumerations and records. Both tests
 * pair each produced text with its expected literal in a table and compare the rows in one loop.
 * The second test first builds a user, a task and a project, and puts the same user inside the
 * other two, so nested output is checked together with the records around it. Renaming, reordering
 * or adding a printed field changes these strings, so the tables must change with it.
 */
#include <gtest/gtest.h>

#include "tms_domain/entities/my_tasks_summary_entity.h"
#include "tms_domain/entities/new_project.h"
#include "tms_domain/entities/projects_page_entity.h"
#include "tms_domain/entities/task_priority_level.h"
#include "tms_domain/entities/tasks_page_entity.h"
#include "tms_domain/entities/users_page_entity.h"

using common::DateTime;
using namespace tms_domain;

namespace {

TEST(TmsEntityText, EnumerationsNameTheirTypeAndValue) {
    const std::pair<QString, const char*> cases[] = {
        {toString(ProjectVisibility::public_), "ProjectVisibility.public"},
        {toString(ProjectVisibility::private_), "ProjectVisibility.private"},
        {toString(TaskPriorityLevel::urgent), "TaskPriorityLevel.urgent"},
        {toString(TaskPriorityLevel::high), "TaskPriorityLevel.high"},
        {toString(TaskPriorityLevel::normal), "TaskPriorityLevel.normal"},
        {toString(TaskPriorityLevel::low), "TaskPriorityLevel.low"},
    };
    // Converting to std::string makes the comparison go by content and keeps a mismatch readable
    // in the output. EXPECT rather than ASSERT lets the remaining rows run after a failure.
    for (const auto& [text, expected] : cases) EXPECT_EQ(text.toStdString(), expected);
}

TEST(TmsEntityText, RecordsListEveryFieldInOrderWithNestedRecords) {
    const TmsUserEntity lee{2, "sso-2", "Lee Moran", std::nullopt, "https://i.test/lee.png"};
    // Fields left unset below keep their defaults, and the expected text pins those too: author
    // prints as null, isBlocked as false and subtaskCount as 0.
    TaskEntity task;
    task.id = 41;
    task.key = "WEB-3";
    task.title = "Review";
    // The values are positional. The first 5 is the id and the second is the position; the closing
    // true and false are isClosed and isDefault. Swapping two neighbours of the same type would
    // still compile and show up only in the text.
    task.status = TaskStatusEntity{5, "Done", "done", "done", "#16a34a", 5, true, false};
    task.type = TaskTypeEntity{1, "Task", std::nullopt};
    task.priority = "high";
    task.assignees = {lee};
    task.projectId = 7;
    task.project = TaskProjectEntity{7, "WEB", "Website"};
    // Midnight UTC prints in full, with milliseconds and the zone: 2025-03-07T00:00:00.000Z.
    task.dueDate = DateTime::utc(2025, 3, 7);
    task.isCompleted = true;
    task.trackedMinutes = 90;

    // The key and status stay unset here. They print as nothing after the colon ("key: , "), while
    // an absent optional such as description prints as null, so the two kinds of missing value
    // remain distinguishable.
    ProjectEntity project;
    project.id = 7;
    project.name = "Website";
    project.icon = ProjectIconEntity{"folder", std::nullopt};
    project.owner = lee;
    project.progressPct = 34;

    // The count of a page is printed as given and is not taken from its list: the users page says
    // count: 3 beside an empty list, which prints as [].
    const std::pair<QString, const char*> cases[] = {
        {lee.toString(),
         "TmsUserEntity(id: 2, ssoId: sso-2, fullName: Lee Moran, email: null, photoUrl: https://i.test/lee.png)"},
        {UsersPageEntity{3, true, {}}.toString(), "UsersPageEntity(count: 3, hasMore: true, users: [])"},
        {TasksPageEntity{1, false, {task}}.toString(),
         "TasksPageEntity(count: 1, hasMore: false, tasks: [TaskEntity(id: 41, key: WEB-3, title: Review, "
         "description: null, status: TaskStatusEntity(id: 5, name: Done, state: done, stateGroup: done, "
         "color: #16a34a, position: 5, isClosed: true, isDefault: false), type: TaskTypeEntity(id: 1, name: Task, "
         "iconName: null), priority: high, assignees: [TmsUserEntity(id: 2, ssoId: sso-2, fullName: Lee Moran, "
         "email: null, photoUrl: https://i.test/lee.png)], author: null, modifier: null, projectId: 7, "
         "project: TaskProjectEntity(id: 7, key: WEB, name: Website), startDate: null, "
         "dueDate: 2025-03-07T00:00:00.000Z, completedAt: null, isCompleted: true, isBlocked: false, "
         "subtaskCount: 0, subtaskDoneCount: 0, commentCount: 0, trackedMinutes: 90, createdAt: null, "
         "modifiedAt: null, webUrl: null)])"},
        {ProjectsPageEntity{1, false, {project}}.toString(),
         "ProjectsPageEntity(count: 1, hasMore: false, projects: [ProjectEntity(id: 7, name: Website, key: , "
         "description: null, status: , color: null, icon: ProjectIconEntity(name: folder, color: null), "
         "owner: TmsUserEntity(id: 2, ssoId: sso-2, fullName: Lee Moran, email: null, "
         "photoUrl: https://i.test/lee.png), startDate: null, dueDate: null, completedAt: null, archivedAt: null, "
         "tasksTotal: 0, tasksDone: 0, progressPct: 34, overdue: 0, peopleCount: 0, webUrl: null)])"},
        {MyTasksSummaryEntity{}.toString(),
         "MyTasksSummaryEntity(webUrl: null, today: null, assigned: 0, created: 0, watching: 0, done: 0, "
         "overdue: 0, overdueOldestDays: null, dueToday: 0, runningTimers: 0, dueThisWeek: 0, "
         "dueThisWeekFrom: null, dueThisWeekTo: null, doneThisWeek: 0, doneDeltaVsLastWeek: 0, scheduled: 0, "
         "highPriority: 0, noDate: 0)"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(text.toStdString(), expected);
}

}  // namespace
