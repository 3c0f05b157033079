#pragma once

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QPointer>
#include <QWidget>

#include "common/date_time.h"
#include "common/stream.h"
#include "crm/pages/tasks/crm_tasks_controller.h"

class QAbstractButton;
class QLabel;
class QLineEdit;
class QProgressBar;
class QStackedWidget;
class QVBoxLayout;

namespace crm {

class CrmDeskAvatar;

// The full view of one task of a controller's board, read by id on every
// change: its type and title, the responsible, deadline, status, priority
// and linked records, the description, subtasks and attachments, the
// comments and activity cards, and the footer that completes, postpones or
// reopens it. Every change goes through the controller.
class CrmTaskDetail : public QWidget {
    Q_OBJECT
public:
    CrmTaskDetail(CrmTasksController* controller, qint64 taskId, std::function<void()> onClose,
                  QWidget* parent = nullptr);
    ~CrmTaskDetail() override;

    // "12 Mar, all day" (at 23:59 or 00:00), "12 Mar 2027, 09:30".
    static QString deadlineLabel(const common::DateTime& at, const common::DateTime& now);
    // The description's markup as plain text: breaks for <br>, </p>, </div>
    // and </li>, no tags, five entities, at most one blank line, trimmed.
    static QString plainText(const std::optional<QString>& html);

    qint64 taskId() const { return m_taskId; }
    bool isGone() const;
    bool showsDoneFooter() const;
    QWidget* responsibleValue() const { return m_responsible; }
    QLabel* responsibleName() const { return m_ownerName; }
    QWidget* deadlineValue() const { return m_deadline; }
    QLabel* deadlineText() const { return m_deadlineText; }
    QWidget* statusValue() const { return m_status; }
    QLabel* statusText() const { return m_statusText; }
    QWidget* priorityValue() const { return m_priority; }
    QLabel* priorityText() const { return m_priorityText; }
    QStringList linkedChips() const;
    QLabel* description() const { return m_description; }
    QLabel* progressLine() const { return m_progress; }
    QList<QWidget*> subtaskRows() const { return m_subtaskRows; }
    QWidget* addSubtaskRow() const { return m_addSubtask; }
    QLineEdit* subtaskField() const { return m_subtaskField; }
    QLineEdit* reasonField() const { return m_reason; }
    QAbstractButton* completeButton() const { return m_complete; }
    QList<QAbstractButton*> postponeChips() const { return m_postpone; }
    QAbstractButton* reopenChip() const { return m_reopen; }
    QLabel* doneText() const { return m_doneText; }
    QWidget* failureBanner() const { return m_banner; }
    QProgressBar* loadingLine() const { return m_loadingLine; }
    QWidget* commentsCard() const { return m_commentsCard; }
    QWidget* activityCard() const { return m_activityCard; }
    QLabel* commentsTitle() const { return m_commentsEmptyTitle; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildBody();
    QWidget* buildFooter();
    void refresh();
    void refreshSubtasks(const crm_domain::TaskEntity& task);
    void refreshCards(const crm_domain::TaskEntity& task);
    void comingSoon();
    void openStatusMenu();
    void openPriorityMenu();
    void changeResponsible();
    void pickDeadline();
    void submitSubtask();
    void setAddingSubtask(bool on);
    std::optional<QString> reason() const;
    void report(QCoro::Task<bool> change, QString message);

    QPointer<CrmTasksController> m_controller;
    qint64 m_taskId;
    std::function<void()> m_onClose;
    bool m_addingSubtask = false;
    bool m_attachmentsOpen = true;
    QList<crm_domain::TaskChecklistItemEntity> m_shownChecklist;
    bool m_checklistShown = false;

    QStackedWidget* m_states = nullptr;
    QWidget* m_gone = nullptr;
    QProgressBar* m_loadingLine = nullptr;
    QWidget* m_banner = nullptr;
    QLabel* m_typeChip = nullptr;
    QLabel* m_title = nullptr;
    QWidget* m_responsible = nullptr;
    CrmDeskAvatar* m_avatar = nullptr;
    QLabel* m_ownerName = nullptr;
    QWidget* m_deadline = nullptr;
    QLabel* m_deadlineIcon = nullptr;
    QLabel* m_deadlineText = nullptr;
    QWidget* m_status = nullptr;
    QLabel* m_statusText = nullptr;
    QWidget* m_priority = nullptr;
    QLabel* m_priorityText = nullptr;
    QWidget* m_links = nullptr;
    QLabel* m_description = nullptr;
    QLabel* m_progress = nullptr;
    QVBoxLayout* m_subtasks = nullptr;
    QList<QWidget*> m_subtaskRows;
    QWidget* m_addSubtask = nullptr;
    QWidget* m_subtaskInput = nullptr;
    QLineEdit* m_subtaskField = nullptr;
    QLabel* m_attachmentsCount = nullptr;
    QLabel* m_attachmentsChevron = nullptr;
    QWidget* m_dropZone = nullptr;
    QWidget* m_commentsCard = nullptr;
    QLabel* m_commentsCount = nullptr;
    QWidget* m_commentsSeeAll = nullptr;
    QVBoxLayout* m_commentRows = nullptr;
    QWidget* m_commentsEmpty = nullptr;
    QLabel* m_commentsEmptyTitle = nullptr;
    QLabel* m_commentsEmptyHint = nullptr;
    QWidget* m_activityCard = nullptr;
    QLabel* m_activityCount = nullptr;
    QWidget* m_activitySeeAll = nullptr;
    QVBoxLayout* m_activityRows = nullptr;
    QStackedWidget* m_footers = nullptr;
    QLineEdit* m_reason = nullptr;
    QAbstractButton* m_complete = nullptr;
    QList<QAbstractButton*> m_postpone;
    QAbstractButton* m_reopen = nullptr;
    QLabel* m_doneText = nullptr;
    std::vector<common::Subscription> m_watching;
};

// A task opened from a record page: a controller of its own, registered
// under "crm_task_" and the page's id, with the task pinned in it.
class CrmTaskPage : public QWidget {
    Q_OBJECT
public:
    CrmTaskPage(crm_domain::TaskEntity task, std::function<void()> onClose, QWidget* parent = nullptr);
    ~CrmTaskPage() override;
    QString tag() const { return m_tag; }
    CrmTasksController* controller() const { return m_controller; }
    CrmTaskDetail* detail() const { return m_detail; }

private:
    QString m_tag;
    CrmTasksController* m_controller;
    CrmTaskDetail* m_detail;
};

}  // namespace crm
