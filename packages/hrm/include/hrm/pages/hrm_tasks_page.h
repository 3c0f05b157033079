#pragma once

#include <functional>

#include <qcoro/qcorotask.h>
#include <QWidget>

#include "hrm/controllers/hrm_tasks_controller.h"
#include "shared/screens/base_state.h"

class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;

namespace shared {
class MiniAppPageHeader;
class SmartRefresher;
}  // namespace shared

namespace hrm {

class HrmTaskFilterBar;
class HrmTaskListView;

// The full-screen list of every recruiting task: the header with the count,
// the filter bar, then the paged list that a pull down reloads and its end
// extends. A task about a candidate opens the candidate's page. Without rows
// it shows, in this order of precedence, the load error (kept during "Try
// again" until the answer), the progress indicator, the filtered empty
// state or the plain one; each can be pulled down too.
class HrmTasksPage : public QWidget, public shared::BaseState<HrmTasksController> {
    Q_OBJECT
public:
    explicit HrmTasksPage(std::function<void()> onBack, QWidget* parent = nullptr);
    ~HrmTasksPage() override;

    QString getTag() const override;

    shared::MiniAppPageHeader* header() const { return m_header; }
    HrmTaskFilterBar* filterBar() const { return m_bar; }
    HrmTaskListView* list() const { return m_list; }
    shared::SmartRefresher* listRefresher() const { return m_listRefresher; }
    shared::SmartRefresher* stateRefresher() const { return m_stateRefresher; }
    // The shown state without rows: "error", "progress", "filtered", "empty"; "list" with rows.
    QString shownState() const;
    QWidget* errorCard() const { return m_error; }
    QWidget* filteredCard() const { return m_filtered; }
    QWidget* emptyCard() const { return m_empty; }
    QWidget* progress() const { return m_progress; }
    QPushButton* tryAgainButton() const { return m_tryAgain; }
    QPushButton* clearFiltersButton() const { return m_clearFilters; }

private:
    QCoro::Task<> refresh(shared::SmartRefresher* refresher);
    QCoro::Task<> loadMore();
    void updateState();

    shared::MiniAppPageHeader* m_header = nullptr;
    HrmTaskFilterBar* m_bar = nullptr;
    HrmTaskListView* m_list = nullptr;
    QStackedWidget* m_stack = nullptr;
    shared::SmartRefresher* m_listRefresher = nullptr;
    shared::SmartRefresher* m_stateRefresher = nullptr;
    QWidget* m_error = nullptr;
    QWidget* m_filtered = nullptr;
    QWidget* m_empty = nullptr;
    QWidget* m_progress = nullptr;
    QPushButton* m_tryAgain = nullptr;
    QPushButton* m_clearFilters = nullptr;
};

}  // namespace hrm
