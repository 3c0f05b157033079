#pragma once

#include <functional>

#include <QWidget>

#include "presentation/tasks/assignee_sheet_controller.h"
#include "shared/screens/base_state.h"

class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;

namespace shared {
class LoadingIndicatorWidget;
}

namespace presentation {

namespace tasks_detail {
class TaskSheetSurface;
class UserListModel;
}  // namespace tasks_detail

// Chooses a task's assignees among the task service's users: a search field,
// the users page after page (more within 300 of the end), a tick per chosen
// user; "done" closes the sheet and hands the chosen users to `onDone`.
class AssigneeSheet : public QWidget, public shared::BaseState<AssigneeSheetController> {
    Q_OBJECT
public:
    static constexpr int kLoadMoreDistance = 300;

    AssigneeSheet(QList<tms_domain::TmsUserEntity> initialAssignees,
                  std::function<void(QList<tms_domain::TmsUserEntity>)> onDone, QWidget* parent = nullptr);
    ~AssigneeSheet() override;

    QLineEdit* searchField() const { return m_search; }
    QPushButton* doneButton() const { return m_done; }
    QListView* list() const { return m_list; }
    QLabel* emptyText() const { return m_empty; }
    shared::LoadingIndicatorWidget* busy() const { return m_busy; }
    shared::LoadingIndicatorWidget* moreBusy() const { return m_moreBusy; }
    QWidget* dragHandle() const;
    // The rectangle of the row of `userId` in the list's viewport; empty when not shown.
    QRect rowRect(qint64 userId) const;

private:
    void showState();
    void checkEnd();

    std::function<void(QList<tms_domain::TmsUserEntity>)> m_onDone;
    tasks_detail::TaskSheetSurface* m_surface = nullptr;
    tasks_detail::UserListModel* m_model = nullptr;
    QLineEdit* m_search = nullptr;
    QPushButton* m_done = nullptr;
    QListView* m_list = nullptr;
    QStackedWidget* m_stack = nullptr;
    QLabel* m_empty = nullptr;
    shared::LoadingIndicatorWidget* m_busy = nullptr;
    shared::LoadingIndicatorWidget* m_moreBusy = nullptr;
};

}  // namespace presentation
