#pragma once

#include <functional>

#include <qcoro/qcorotask.h>
#include <QWidget>

#include "presentation/tasks/task_create_controller.h"
#include "shared/screens/base_state.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace presentation {

namespace tasks_detail {
class TaskSheetSurface;
}

// The form of a new task, kept in this run only: the kind, the name, the
// due day, the status and priority, and a description. "task_add" hands the
// new row to `onAdd` and closes the sheet.
class TaskCreateSheet : public QWidget, public shared::BaseState<TaskCreateController> {
    Q_OBJECT
public:
    TaskCreateSheet(QString taskKey, QString initials, std::function<void(const TaskRow&)> onAdd,
                    QWidget* parent = nullptr);
    ~TaskCreateSheet() override;

    QPushButton* kindButton() const { return m_kind; }
    QLineEdit* nameField() const { return m_name; }
    QPushButton* dueChip() const { return m_due; }
    QPushButton* assigneeChip() const { return m_assignee; }
    QPushButton* associateChip() const { return m_associate; }
    QPushButton* statusChip() const { return m_status; }
    QPushButton* priorityChip() const { return m_priority; }
    QPlainTextEdit* descriptionField() const { return m_description; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* cancelButton() const { return m_cancel; }
    QWidget* dragHandle() const;
    const QString& taskKey() const { return m_taskKey; }
    const QString& initials() const { return m_initials; }

private:
    void add();
    QCoro::Task<> pickDate();
    QCoro::Task<> pickKind();
    // The menu of `values` under `anchor`; the choice goes into `value`.
    template <class T, class Values>
    QCoro::Task<> pickFrom(QWidget* anchor, const Values& values, QString (*labelKey)(T), shared::Rx<T>* value,
                           bool alignEnd = false);
    void showChoices();

    QString m_taskKey;
    QString m_initials;
    std::function<void(const TaskRow&)> m_onAdd;
    tasks_detail::TaskSheetSurface* m_surface = nullptr;
    QPushButton* m_kind = nullptr;
    QLineEdit* m_name = nullptr;
    QPushButton* m_due = nullptr;
    QPushButton* m_assignee = nullptr;
    QPushButton* m_associate = nullptr;
    QPushButton* m_status = nullptr;
    QPushButton* m_priority = nullptr;
    QPlainTextEdit* m_description = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_cancel = nullptr;
};

}  // namespace presentation
