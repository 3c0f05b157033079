#pragma once

#include <qcoro/qcorotask.h>
#include <QWidget>

#include "hrm/controllers/hrm_candidate_controller.h"
#include "shared/screens/base_state.h"

class QPushButton;
class QScrollArea;

namespace shared {
class MiniAppPageHeader;
class SmartRefresher;
}  // namespace shared

namespace hrm {

class HrmCandidateApplicationCard;
class HrmCandidateIdentityCard;
class HrmCandidatePersonalCard;
class HrmCandidateTabs;
class HrmCandidateTasksTab;
class HrmDocumentListView;
class HrmTasksController;

// One candidate's page: who the candidate is, the latest application with its
// hiring flow and the two hiring actions, the personal data with its contact
// links, and the tabs of the candidate's tasks and documents. A pull down
// reloads the candidate and the tasks together. Its two controllers live
// under the page's tag for as long as it does; the tasks controller is made
// when first needed (the first candidate shown, a pull down, the refuse
// flow), so that nothing is asked about tasks while the candidate cannot be
// loaded.
class HrmCandidatePage : public QWidget, public shared::BaseState<HrmCandidateController> {
    Q_OBJECT
public:
    enum class Tab { tasks, documents };

    explicit HrmCandidatePage(qint64 id, QWidget* parent = nullptr);
    ~HrmCandidatePage() override;

    QString getTag() const override;

    const qint64 id;
    // The candidate's tasks, made (and so first loaded) on the first call.
    HrmTasksController* tasks();
    bool hasTasks() const { return m_tasks != nullptr; }
    Tab tab() const { return m_tab; }

    // What the page shows without a candidate: "error", "progress"; "candidate" with one.
    QString shownState() const;

    shared::MiniAppPageHeader* header() const { return m_header; }
    shared::SmartRefresher* refresher() const { return m_refresher; }
    QScrollArea* scrollArea() const { return m_scroll; }
    QWidget* errorCard() const { return m_error; }
    QPushButton* tryAgainButton() const { return m_tryAgain; }
    QWidget* progress() const { return m_progress; }
    HrmCandidateIdentityCard* identity() const { return m_identity; }
    HrmCandidateApplicationCard* application() const { return m_application; }
    HrmCandidatePersonalCard* personal() const { return m_personal; }
    HrmCandidateTabs* tabs() const { return m_tabs; }
    HrmCandidateTasksTab* tasksTab() const { return m_tasksTab; }
    HrmDocumentListView* documents() const { return m_documents; }
    QWidget* documentsEmpty() const { return m_documentsEmpty; }

private:
    QCoro::Task<> reload();
    QCoro::Task<> advance();
    QCoro::Task<> refuse();
    QCoro::Task<> addTask();
    QCoro::Task<> pickDeadlineRange();
    void selectTab(Tab tab);
    void updateContent();
    void updateTabs();

    Tab m_tab = Tab::tasks;
    HrmTasksController* m_tasks = nullptr;
    shared::MiniAppPageHeader* m_header = nullptr;
    shared::SmartRefresher* m_refresher = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_error = nullptr;
    QPushButton* m_tryAgain = nullptr;
    QWidget* m_progress = nullptr;
    HrmCandidateIdentityCard* m_identity = nullptr;
    HrmCandidateApplicationCard* m_application = nullptr;
    HrmCandidatePersonalCard* m_personal = nullptr;
    HrmCandidateTabs* m_tabs = nullptr;
    HrmCandidateTasksTab* m_tasksTab = nullptr;
    HrmDocumentListView* m_documents = nullptr;
    QWidget* m_documentsEmpty = nullptr;
};

}  // namespace hrm
