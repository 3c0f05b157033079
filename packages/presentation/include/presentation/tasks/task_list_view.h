#pragma once

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QColor>
#include <QWidget>

#include "presentation/tasks/task_view_item.h"

class QLabel;
class QStackedWidget;

namespace shared {
class LoadingIndicatorWidget;
class SmartRefresher;
}  // namespace shared

namespace presentation {

class TaskRowsView;

struct TaskListViewArgs {
    std::optional<QString> title;  // none: no header
    QColor color;                  // the header's text and the busy indicator
    std::function<void(const TaskRow&)> onOpen;
    std::function<QCoro::Task<>()> onRefresh;
};

// The pull-to-refresh list of task rows of the project-list page: an
// optional header with the title and the number of tasks, then the rows; an
// empty list shows a busy indicator while loading, its load's failure with
// "try_again" (which refreshes) when that failed, else "tasks_empty".
class TaskListView : public QWidget {
    Q_OBJECT
public:
    explicit TaskListView(TaskListViewArgs args, QWidget* parent = nullptr);

    void setTasks(const QList<TaskRow>& tasks);
    void setLoading(bool loading);
    void setFailed(bool failed);
    void setColor(const QColor& color);

    TaskRowsView* rows() const { return m_rows; }
    QLabel* emptyText() const { return m_emptyText; }
    // The failure with its "try_again" button.
    QWidget* failure() const { return m_failure; }
    shared::LoadingIndicatorWidget* busy() const { return m_busy; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* countLabel() const { return m_count; }
    shared::SmartRefresher* refresher() const { return m_refresher; }

private:
    void updateEmpty();
    QCoro::Task<> refresh();

    TaskListViewArgs m_args;
    TaskRowsView* m_rows = nullptr;
    QStackedWidget* m_stack = nullptr;
    QLabel* m_emptyText = nullptr;
    QWidget* m_failure = nullptr;
    shared::LoadingIndicatorWidget* m_busy = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_count = nullptr;
    shared::SmartRefresher* m_refresher = nullptr;
    bool m_loading = false;
    bool m_failed = false;
};

}  // namespace presentation
