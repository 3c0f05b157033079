#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QList>
#include <QPushButton>
#include <QString>

#include "common/completer.h"
#include "common/date_time.h"
#include "crm/widgets/crm_sheet_frame.h"
#include "crm_domain/modules/filters/entities/crm_filter_option_entities.h"
#include "crm_domain/modules/tasks/entities/task_board_entities.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace crm {

// One tappable row of the sheet: icon, label, the value right-aligned (or a
// grey "…"), and a cross that clears it or a chevron.
class CrmTaskPickRow : public QWidget {
    Q_OBJECT
public:
    CrmTaskPickRow(const QString& label, bool dueIcon, std::function<void()> onTap, std::function<void()> onClear,
                   QWidget* parent = nullptr);
    void setValue(const std::optional<QString>& value, bool enabled);
    QString value() const;
    QWidget* clearButton() const { return m_clear; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void()> m_onTap;
    bool m_enabled = true;
    QLabel* m_value = nullptr;
    QPushButton* m_clear = nullptr;
    QWidget* m_chevron = nullptr;
};

// The sheet that creates a CRM task linked to one record: title, optional
// description, due date and time and responsible, sent in one create.
class CrmNewTaskSheet : public CrmSheetFrame {
    Q_OBJECT
public:
    // The users of the Responsible picker; empty when they could not be read.
    using LoadUsers = std::function<QCoro::Task<QList<crm_domain::CrmFilterOptionEntity>>()>;
    struct Owner {
        qint64 id = 0;
        QString name;
    };

    CrmNewTaskSheet(crm_domain::CrmNewTask task, LoadUsers loadUsers, QWidget* parent = nullptr);

    // Shows the sheet; true when a task was created. A sheet dismissed while
    // its create runs answers that create's outcome once it ends.
    static QCoro::Task<bool> show(crm_domain::CrmNewTask task, LoadUsers loadUsers);

    // "dd.MM.yyyy · HH:mm"
    static QString deadlineText(const common::DateTime& deadline);

    QLineEdit* titleField() const { return m_title; }
    QPlainTextEdit* descriptionField() const { return m_description; }
    CrmTaskPickRow* dueRow() const { return m_due; }
    CrmTaskPickRow* ownerRow() const { return m_ownerRow; }
    QLabel* errorLabel() const { return m_error; }
    QPushButton* createButton() const { return m_create; }
    QWidget* createSpinner() const { return m_spinner; }
    const std::optional<common::DateTime>& deadline() const { return m_deadline; }
    const std::optional<Owner>& owner() const { return m_owner; }
    bool isSaving() const { return m_saving; }

private:
    QLineEdit* buildTitle();
    QPlainTextEdit* buildDescription();
    void refresh();
    void setError(std::optional<QString> error);
    void pickDeadline();
    void pickOwner();
    void create();

    crm_domain::CrmNewTask m_task;
    LoadUsers m_loadUsers;
    std::optional<common::DateTime> m_deadline;
    std::optional<Owner> m_owner;
    bool m_saving = false;
    // What a create in flight comes to, for a `show` whose sheet is gone.
    struct PendingCreate {
        bool running = false;
        bool created = false;
        common::Completer<bool> ended;
    };
    std::shared_ptr<PendingCreate> m_pending = std::make_shared<PendingCreate>();

    QLineEdit* m_title = nullptr;
    QPlainTextEdit* m_description = nullptr;
    CrmTaskPickRow* m_due = nullptr;
    CrmTaskPickRow* m_ownerRow = nullptr;
    QLabel* m_error = nullptr;
    QPushButton* m_create = nullptr;
    QWidget* m_spinner = nullptr;
};

}  // namespace crm
