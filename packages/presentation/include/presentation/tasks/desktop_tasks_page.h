#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QVariantAnimation>
#include <QWidget>

#include "presentation/tasks/task_view_item.h"
#include "shared/widgets/controls/buttons/icon_button.h"
#include "tms_domain/entities/project_entity.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace presentation {

class TaskController;
class TaskDetailPage;
class TaskListController;
class TaskRowsView;

namespace tasks_detail {
class ProjectTasks;
class SidebarRow;
class SmartListCard;
}  // namespace tasks_detail

// The tasks section of the desktop workspace: the smart lists and project
// lists at the left, the tasks of the selection (or of a search) in the
// middle, and the open task in a 440-wide pane at the right. It keeps no
// data: everything comes from the shared TaskController, a project list's
// tasks from a TaskListController made while the list is shown.
class DesktopTasksPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSidebarWidth = 272;
    static constexpr int kPaneWidth = 440;
    static constexpr int kPaneMs = 220;

    struct Selection {
        std::optional<tms_domain::ProjectEntity> project;
        std::optional<TaskSmartList> smartList;
        bool operator==(const Selection&) const = default;
    };

    DesktopTasksPage(TaskRow openTask, std::function<void(const TaskRow&)> onOpenTask, QWidget* parent = nullptr);
    ~DesktopTasksPage() override;

    // The shell's open task: another object opens a new detail page; none closes the pane.
    void setOpenTask(const TaskRow& task);
    const TaskRow& openTask() const { return m_openTask; }

    const Selection& selection() const { return m_selection; }
    bool searching() const;
    // Shows a smart list, or the project list `projectId` once the shared
    // task controller knows it (false: it does not, the selection stays).
    void showSmartList(TaskSmartList list);
    bool showProject(qint64 projectId);

    // The parts tests reach.
    QLineEdit* searchField() const { return m_search; }
    QPushButton* clearSearchButton() const { return m_clear; }
    shared::IconButton* newTaskButton() const { return m_newTask; }
    shared::IconButton* newListButton() const { return m_newList; }
    QWidget* webLink() const { return m_webLink; }
    QWidget* smartCard(TaskSmartList list) const;
    // The row of the project list `id`, or null.
    QWidget* projectRow(qint64 id) const;
    QWidget* myListsHead() const { return m_listsHead; }
    QLabel* projectsEmpty() const { return m_projectsEmpty; }
    // The project lists' failure to load, with its "try_again".
    QWidget* projectsFailure() const { return m_projectsFailure; }
    QWidget* projectsBusy() const { return m_projectsBusy; }
    QLabel* columnTitle() const { return m_columnTitle; }
    QLabel* columnCount() const { return m_columnCount; }
    shared::IconButton* refreshButton() const { return m_refresh; }
    TaskRowsView* rows() const { return m_rows; }
    QWidget* columnEmpty() const { return m_emptyText; }
    // The shown list's failure to load, with its "try_again".
    QWidget* columnFailure() const { return m_columnFailure; }
    QWidget* columnBusy() const { return m_columnBusy; }
    QWidget* pane() const { return m_pane; }
    TaskDetailPage* detailPage() const { return m_detail; }
    // The smart-list card's or project row's look.
    bool isCardSelected(TaskSmartList list) const;
    bool isProjectSelected(qint64 id) const;

private:
    void select(Selection selection);
    void newList();
    void newTask();
    void showAddedTask(const TaskViewItem& task);
    void refreshSidebar();
    void rebuildProjectRows();
    void refreshColumn();
    // `failed`: the list's load failed, and an empty list says so.
    void showColumn(const QString& title, const QColor& color, const QList<TaskRow>& tasks, bool loading, bool failed);
    void showProjectTasks(TaskListController* list);
    void placeDetail();
    TaskController* tasks() const;

    TaskRow m_openTask;
    std::function<void(const TaskRow&)> m_onOpenTask;
    Selection m_selection{std::nullopt, TaskSmartList::today};
    std::function<void()> m_reload;

    QLineEdit* m_search = nullptr;
    QPushButton* m_clear = nullptr;
    shared::IconButton* m_newTask = nullptr;
    shared::IconButton* m_newList = nullptr;
    QWidget* m_listsHead = nullptr;
    QLabel* m_projectsEmpty = nullptr;
    QWidget* m_projectsFailure = nullptr;
    QWidget* m_projectsBusy = nullptr;
    QVBoxLayout* m_projectRows = nullptr;
    QList<std::pair<qint64, tasks_detail::SidebarRow*>> m_projectWidgets;
    QList<tasks_detail::SmartListCard*> m_cards;
    QWidget* m_webLink = nullptr;
    QLabel* m_columnTitle = nullptr;
    QLabel* m_columnCount = nullptr;
    shared::IconButton* m_refresh = nullptr;
    QStackedWidget* m_columnStack = nullptr;
    TaskRowsView* m_rows = nullptr;
    QWidget* m_emptyText = nullptr;
    QWidget* m_columnBusy = nullptr;
    QWidget* m_emptyIcon = nullptr;
    QWidget* m_columnFailure = nullptr;
    QWidget* m_pane = nullptr;
    TaskDetailPage* m_detail = nullptr;
    QVariantAnimation m_paneAnimation;
    std::unique_ptr<tasks_detail::ProjectTasks> m_projectTasks;
};

}  // namespace presentation
