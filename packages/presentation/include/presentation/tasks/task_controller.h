#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>

#include "presentation/tasks/task_view_item.h"
#include "shared/framework/base_getx_controller.h"
#include "shared/framework/workers.h"
#include "tms_domain/entities/my_tasks_summary_entity.h"
#include "tms_domain/entities/project_entity.h"

namespace presentation {

// The sources the organisation can use for project lists: project while the
// signed-in user's applications hold the task application, else none. Read
// anew at every use.
QList<TaskSource> availableTaskSources();
bool hasProjectSource();

// The shared controller of the task screens: the organisation's project
// lists, the user's task summary, the open tasks of those lists assigned to
// the user, the tasks created in this run and the search text, with the
// smart lists, counts and keys made from them.
class TaskController : public shared::BaseGetXController {
    Q_OBJECT
public:
    static constexpr int kMaxPages = 20;
    static constexpr int kFirstTaskNumber = 4810;

    shared::Rx<QString> search;
    // Created in this run, newest first; never sent anywhere.
    shared::RxList<TaskRow> tasks;
    // In the service's order; a list created in this run comes first.
    shared::RxList<tms_domain::ProjectEntity> projects;
    shared::Rx<bool> loadingProjects{false};
    shared::Rx<std::optional<tms_domain::MyTasksSummaryEntity>> summary{std::nullopt};
    // The last load of the project lists, or of the summary, failed: a
    // screen with nothing of it to show says so, with "try_again".
    shared::Rx<bool> projectsFailed{false};
    shared::Rx<bool> summaryFailed{false};
    // The open tasks of the project lists assigned to the signed-in user,
    // period by period; read once the lists are, and kept current as the
    // task details store changes.
    shared::RxList<TaskRow> assignedTasks;
    // The assigned tasks have been read at least once: the counts come from
    // the rows from then on, and no longer from the summary.
    shared::Rx<bool> assignedLoaded{false};

    void onInit() override;
    void onClose() override;

    // Reads every page of project lists (at most 20) and shows them in one
    // step; one run at a time; a failed page keeps the lists shown and sets
    // projectsFailed (a load that succeeds clears it).
    QCoro::Task<> loadProjects();
    // Reads the summary; a failure keeps the one shown and sets summaryFailed.
    QCoro::Task<> loadSummary();
    // Reads the open tasks of every project list shown (at most 20 pages a
    // list) and keeps those assigned to the signed-in user, in one step; a
    // call during a run reads once more after it; a failed page keeps the
    // rows shown.
    QCoro::Task<> loadAssignedTasks();
    // The lists and then their tasks, and the summary at the same time; done
    // when all are.
    QCoro::Task<> reload();
    // "tmsTaskUpdated": the assigned task's row is replaced, or goes when the
    // task is completed or no longer the user's; the summary and the lists'
    // counts are read again.
    void onNewEvent(const shared::EventViewModel& event) override;

    // A created list goes first; none reloads the lists.
    void addProject(const std::optional<tms_domain::ProjectEntity>& project);
    void addTask(const TaskRow& task);

    // The created tasks, then the assigned ones, whose title holds the
    // trimmed search text (any case).
    QList<TaskRow> tasksFor() const;
    // tasksFor(), period by period.
    QList<TaskRow> visibleTasks() const;
    QList<TaskRow> smartList(TaskSmartList list) const;
    // The rows of the list once the assigned tasks are read; before, the
    // summary's count of the list plus the created tasks in it.
    qint64 countOf(TaskSmartList list) const;
    // countOf, or none while the summary failed to load and none is shown:
    // a count of 0 would say the list is empty.
    std::optional<qint64> shownCountOf(TaskSmartList list) const;
    QString nextTaskKey() const;
    // The task service's site: the first project address with text before "/projects/", cut there.
    std::optional<QString> tmsWebUrl() const;

    // The untagged instance the task screens share, or null: never throws.
    static TaskController* findShared();

private:
    QCoro::Task<> loadListsAndTasks();
    bool isAssignedToMe(const tms_domain::TaskEntity& task) const;

    shared::Worker m_appsWorker;
    bool m_loadingAssigned = false;
    bool m_assignedAgain = false;
};

}  // namespace presentation
