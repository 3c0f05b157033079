#pragma once

#include <functional>
#include <optional>

#include <QDate>
#include <QPointer>
#include <QWidget>

#include "hrm/controllers/hrm_tasks_controller.h"

class QLabel;

namespace shared {
class MiniAppSearchField;
}

namespace hrm {

class HrmFilterChip;
class HrmSheetButton;
class HrmTaskListView;

// The candidate page's "Tasks" tab: a search field, the deadline range chip
// (with "Clear" while a range is set) and "Add task" over the first page of
// the candidate's tasks, or the progress indicator, or an empty card. It
// follows the page's tasks controller once it is given one.
class HrmCandidateTasksTab : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> onPickRange;
        std::function<void()> onAddTask;
    };
    explicit HrmCandidateTasksTab(Actions actions, QWidget* parent = nullptr);

    // Follows `tasks` from now on; once only.
    void attach(HrmTasksController* tasks);
    HrmTasksController* tasks() const { return m_tasks; }

    // "Deadline start → end" without a range, else both days "dd.MM" joined
    // by " → ".
    static QString rangeLabel(const std::optional<QDate>& from, const std::optional<QDate>& to);

    // What shows under the tools: "list", "progress", "failed" or "empty".
    QString shownState() const;

    shared::MiniAppSearchField* searchField() const { return m_search; }
    HrmFilterChip* deadlineChip() const { return m_deadline; }
    HrmFilterChip* clearChip() const { return m_clear; }
    HrmSheetButton* addButton() const { return m_add; }
    HrmTaskListView* list() const { return m_list; }
    QWidget* progress() const { return m_progress; }
    QWidget* failedCard() const { return m_failed; }
    QWidget* emptyCard() const { return m_empty; }

private:
    void refresh();

    Actions m_actions;
    QPointer<HrmTasksController> m_tasks;
    shared::MiniAppSearchField* m_search = nullptr;
    HrmFilterChip* m_deadline = nullptr;
    HrmFilterChip* m_clear = nullptr;
    HrmSheetButton* m_add = nullptr;
    QWidget* m_body = nullptr;
    HrmTaskListView* m_list = nullptr;
    QWidget* m_progress = nullptr;
    QWidget* m_failed = nullptr;
    QWidget* m_empty = nullptr;
};

}  // namespace hrm
