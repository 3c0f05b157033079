#pragma once

#include <optional>

#include <QPointer>
#include <QWidget>

#include "common/date_time.h"
#include "crm/pages/tasks/crm_tasks_controller.h"
#include "shared/icons/app_icons.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace crm {

// One row of a task's history.
struct CrmTaskFeedItem {
    std::optional<common::DateTime> at;
    shared::IconBuilder icon;
    QString text;
};

// A task's history in a fixed order (not by time): the comments written
// here (newest first), "Completed", the result, "Updated by …", "Created by …".
QList<CrmTaskFeedItem> crmTaskActivity(const crm_domain::TaskEntity& task, const QList<CrmTaskComment>& comments);

// One feed row: the icon in a pale circle, the text, and its time at the right.
class CrmTaskActivityRow : public QWidget {
    Q_OBJECT
public:
    CrmTaskActivityRow(const CrmTaskFeedItem& item, const common::DateTime& now, QWidget* parent = nullptr);
    // "Today, 09:05", "12 Mar, 09:05", or "12 Mar 2024, 09:05" in another year.
    static QString when(const common::DateTime& at, const common::DateTime& now);
};

// One comment: "You", its time, and the selectable text.
class CrmTaskCommentRow : public QWidget {
    Q_OBJECT
public:
    CrmTaskCommentRow(const CrmTaskComment& comment, const common::DateTime& now, QWidget* parent = nullptr);
};

// The box that opens the comment composer; it is no text field itself.
class CrmTaskWriteCommentField : public QWidget {
    Q_OBJECT
public:
    CrmTaskWriteCommentField(CrmTasksController* controller, qint64 taskId, QWidget* parent = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPointer<CrmTasksController> m_controller;
    qint64 m_taskId;
};

// The full-screen history of a task; it follows the controller.
class CrmTaskActivityPage : public QWidget {
    Q_OBJECT
public:
    CrmTaskActivityPage(CrmTasksController* controller, qint64 taskId, std::function<void()> onBack,
                        QWidget* parent = nullptr);
    int rowCount() const;

private:
    void refresh();
    QPointer<CrmTasksController> m_controller;
    qint64 m_taskId;
    QVBoxLayout* m_rows;
    std::vector<common::Subscription> m_watching;
};

// The full-screen list of the comments written here, with the write-comment bar.
class CrmTaskCommentsPage : public QWidget {
    Q_OBJECT
public:
    CrmTaskCommentsPage(CrmTasksController* controller, qint64 taskId, std::function<void()> onBack,
                        QWidget* parent = nullptr);
    int rowCount() const;
    // The empty card's title and text joined by " / ", or "" with comments.
    QString emptyState() const;

private:
    void refresh();
    QPointer<CrmTasksController> m_controller;
    qint64 m_taskId;
    QVBoxLayout* m_rows;
    QWidget* m_empty = nullptr;
    std::vector<common::Subscription> m_watching;
};

// Writes a comment: "Send" is live while the text holds more than blanks.
class CrmTaskCommentComposerPage : public QWidget {
    Q_OBJECT
public:
    CrmTaskCommentComposerPage(CrmTasksController* controller, qint64 taskId, std::function<void()> onClose,
                               QWidget* parent = nullptr);
    QPlainTextEdit* editor() const { return m_editor; }
    QPushButton* sendButton() const { return m_send; }
    QLabel* onLine() const { return m_on; }

private:
    void send();
    QPointer<CrmTasksController> m_controller;
    qint64 m_taskId;
    std::function<void()> m_onClose;
    QPlainTextEdit* m_editor;
    QPushButton* m_send;
    QLabel* m_on = nullptr;
};

}  // namespace crm
