#pragma once

#include <QWidget>

#include "presentation/tasks/task_list_controller.h"
#include "shared/screens/base_state.h"

namespace presentation {

class TaskListView;

// The phone page of one project list: the standard top bar titled
// "recent_task_list" and the list's open tasks; a tap opens the task's page.
class TaskListPage : public QWidget, public shared::BaseState<TaskListController> {
    Q_OBJECT
public:
    explicit TaskListPage(qint64 projectId, QWidget* parent = nullptr);
    ~TaskListPage() override;

    TaskListView* listView() const { return m_list; }

private:
    TaskListView* m_list = nullptr;
};

}  // namespace presentation
