#pragma once

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QDateTime>
#include <QPointer>

#include "hrm/sheets/hrm_option_sheet.h"
#include "hrm/widgets/hrm_sheet_kit.h"
#include "hrm_domain/entities/hrm_new_task.h"
#include "hrm_domain/entities/hrm_option_entity.h"

#include "hrm/controllers/hrm_tasks_controller.h"

// The two sheets of the candidate page. Neither sends anything: each closes
// with a plain value that the page hands to its controllers, or with
// nothing when it is dismissed.
namespace hrm {

// Why an application is refused: the reason picked and the comment as typed.
struct HrmRefusal {
    hrm_domain::HrmOptionEntity reason;
    QString comment;
    bool operator==(const HrmRefusal&) const = default;
};

// "Refuse candidate": a reason (required) and a comment.
class HrmRefuseSheet : public HrmSheetFrame {
    Q_OBJECT
public:
    explicit HrmRefuseSheet(HrmOptionLoader reasons, QWidget* parent = nullptr);

    static QCoro::Task<std::optional<HrmRefusal>> show(HrmOptionLoader reasons);

    const std::optional<hrm_domain::HrmOptionEntity>& reason() const { return m_reason; }
    HrmSheetField* reasonField() const { return m_reasonField; }
    HrmSheetTextField* commentField() const { return m_comment; }
    HrmSheetButton* refuseButton() const { return m_refuse; }

private:
    QCoro::Task<> pickReason();
    void refresh();

    HrmOptionLoader m_reasons;
    std::optional<hrm_domain::HrmOptionEntity> m_reason;
    HrmSheetField* m_reasonField = nullptr;
    HrmSheetTextField* m_comment = nullptr;
    HrmSheetButton* m_refuse = nullptr;
};

// "New task" about one candidate: a title and a task type whose key is a
// whole number are required; assignee, priority, deadline and description
// are optional.
class HrmNewTaskSheet : public HrmSheetFrame {
    Q_OBJECT
public:
    // `now` gives the current local time (the clock when none).
    HrmNewTaskSheet(qint64 candidateId, HrmTasksController* tasks, std::function<QDateTime()> now = {},
                    QWidget* parent = nullptr);

    static QCoro::Task<std::optional<hrm_domain::HrmNewTask>> show(qint64 candidateId, HrmTasksController* tasks);

    // The deadline of a picked day: at the picked time, or at 23:59 when the
    // time picker was dismissed.
    static QDateTime deadlineOf(QDate day, std::optional<QTime> time);
    // Where the time picker starts: the deadline's time, or 18:00 without one.
    static QTime initialTime(const std::optional<QDateTime>& deadline);

    bool canSave() const;
    // The new task as the sheet closes with it.
    hrm_domain::HrmNewTask task() const;
    const std::optional<QDateTime>& deadline() const { return m_deadline; }

    HrmSheetTextField* titleField() const { return m_title; }
    HrmSheetField* typeField() const { return m_typeField; }
    HrmSheetField* assigneeField() const { return m_assigneeField; }
    HrmSheetField* priorityField() const { return m_priorityField; }
    HrmSheetField* deadlineField() const { return m_deadlineField; }
    HrmSheetTextField* descriptionField() const { return m_description; }
    HrmSheetButton* addButton() const { return m_add; }

private:
    using Choice = std::optional<hrm_domain::HrmOptionEntity> HrmNewTaskSheet::*;
    QCoro::Task<> pick(QString title, hrm_domain::HrmOptionKind kind, Choice choice);
    QCoro::Task<> pickDeadline();
    void refresh();

    qint64 m_candidateId;
    QPointer<HrmTasksController> m_tasks;
    std::function<QDateTime()> m_now;
    std::optional<hrm_domain::HrmOptionEntity> m_type;
    std::optional<hrm_domain::HrmOptionEntity> m_assignee;
    std::optional<hrm_domain::HrmOptionEntity> m_priority;
    std::optional<QDateTime> m_deadline;
    HrmSheetTextField* m_title = nullptr;
    HrmSheetField* m_typeField = nullptr;
    HrmSheetField* m_assigneeField = nullptr;
    HrmSheetField* m_priorityField = nullptr;
    HrmSheetField* m_deadlineField = nullptr;
    HrmSheetTextField* m_description = nullptr;
    HrmSheetButton* m_add = nullptr;
};

}  // namespace hrm
