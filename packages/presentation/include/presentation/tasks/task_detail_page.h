#pragma once

#include <functional>

#include <qcoro/qcorotask.h>
#include <QColor>
#include <QPointer>
#include <QWidget>

#include "presentation/tasks/task_detail_controller.h"
#include "shared/screens/base_state.h"

class QLabel;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace presentation {

namespace tasks_detail {
class Pill;
class SegmentedTabBar;
class FieldRow;
}  // namespace tasks_detail

// One task's page: the key in the top bar, the title, the creator line and
// the status, priority and blocked pills, then the details and activity
// tabs. A task of the task service can change its status, priority and
// assignees here; a failed change puts the old value back and says so. As a
// pushed page it has a back button; embedded in the desktop pane a close
// button that runs `onClose`.
class TaskDetailPage : public QWidget, public shared::BaseState<TaskDetailController> {
    Q_OBJECT
public:
    TaskDetailPage(TaskRow task, bool embedded = false, std::function<void()> onClose = {}, QWidget* parent = nullptr);
    ~TaskDetailPage() override;

    // "task:" and this page's identity: one controller per page.
    QString getTag() const override;

    const TaskRow& task() const { return m_task; }
    bool embedded() const { return m_embedded; }

    // The parts tests and the desktop page reach.
    QWidget* backButton() const { return m_back; }
    QWidget* closeButton() const { return m_close; }
    QWidget* openWebButton() const { return m_openWeb; }
    QLabel* keyLabel() const { return m_key; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* creatorLabel() const { return m_creator; }
    tasks_detail::Pill* statusPill() const { return m_statusPill; }
    tasks_detail::Pill* priorityPill() const { return m_priorityPill; }
    tasks_detail::Pill* blockedPill() const { return m_blockedPill; }
    tasks_detail::SegmentedTabBar* tabBar() const { return m_tabBar; }
    tasks_detail::SegmentedTabBar* filterBar() const { return m_filterBar; }
    // The label keys of the details rows shown, in order.
    QStringList fieldKeys() const;
    // The value text of the row labelled `key`; empty when not shown.
    QString fieldText(const QString& key) const;
    // The tappable part of the row labelled `key`, or null.
    QWidget* fieldTapTarget(const QString& key) const;
    QWidget* activityList() const { return m_activity; }
    QLabel* activityEmptyText() const { return m_activityEmpty; }
    QLabel* descriptionLabel() const { return m_description; }

    // The colour of a task-service status: its own colour text, else its state's.
    static QColor statusColor(const tms_domain::TaskStatusEntity& status);
    // The label key and colour of a priority text.
    struct PriorityLook {
        QString labelKey;
        QColor color;
    };
    static PriorityLook priorityStyle(const std::optional<QString>& priority);
    // "1h 30m", "1h", "45m", or "-" below one minute.
    static QString durationText(qint64 minutes);

private:
    QWidget* buildBody(QWidget* context);
    QWidget* buildHeader(QWidget* parent);
    QWidget* buildDetails(QWidget* parent);
    QWidget* buildActivity(QWidget* parent);
    void showTask();
    void showActivity();
    QCoro::Task<> pickStatus();
    QCoro::Task<> pickPriority();
    QCoro::Task<> pickAssignees();
    void saved(bool ok);
    // Waits for a change and reports a failure while the page is shown.
    static QCoro::Task<> reportChange(QPointer<TaskDetailPage> page, QCoro::Task<bool> change);
    QString locale() const;

    TaskRow m_task;
    bool m_embedded;
    std::function<void()> m_onClose;

    QWidget* m_back = nullptr;
    QWidget* m_close = nullptr;
    QWidget* m_openWeb = nullptr;
    QLabel* m_key = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_creator = nullptr;
    tasks_detail::Pill* m_statusPill = nullptr;
    tasks_detail::Pill* m_priorityPill = nullptr;
    tasks_detail::Pill* m_blockedPill = nullptr;
    tasks_detail::SegmentedTabBar* m_tabBar = nullptr;
    tasks_detail::SegmentedTabBar* m_filterBar = nullptr;
    QStackedWidget* m_tabs = nullptr;
    QList<tasks_detail::FieldRow*> m_fields;
    QLabel* m_description = nullptr;
    QWidget* m_activity = nullptr;
    QVBoxLayout* m_activityColumn = nullptr;
    QLabel* m_activityEmpty = nullptr;
};

}  // namespace presentation
