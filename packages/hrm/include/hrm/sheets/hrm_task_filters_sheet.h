#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QDate>
#include <QWidget>

#include "hrm/widgets/hrm_sheet_kit.h"
#include "hrm_domain/entities/hrm_option_entity.h"

namespace hrm {

class HrmTasksController;

// The four filters the filters sheet edits; all absent is the empty set.
struct HrmTaskFiltersDraft {
    std::optional<hrm_domain::HrmOptionEntity> author;
    std::optional<QDate> deadlineFrom;
    std::optional<QDate> deadlineTo;
    std::optional<hrm_domain::HrmOptionEntity> taskType;
    std::optional<hrm_domain::HrmOptionEntity> priority;

    bool operator==(const HrmTaskFiltersDraft&) const = default;
};

// The "Filters" sheet of the task list: edits a copy of the controller's
// author, deadline range, task type and priority, and closes with it on
// "Apply", with the empty set on "Reset", or with nothing when dismissed.
class HrmTaskFiltersSheet : public HrmSheetFrame {
    Q_OBJECT
public:
    explicit HrmTaskFiltersSheet(HrmTasksController* controller, QWidget* parent = nullptr);

    static QCoro::Task<std::optional<HrmTaskFiltersDraft>> show(HrmTasksController* controller);

    // Keeps the range in order: a start after the end moves the end to it,
    // an end before the start moves the start to it.
    static void setDeadlineEnd(HrmTaskFiltersDraft& draft, bool start, QDate day);

    const HrmTaskFiltersDraft& draft() const { return m_draft; }
    HrmSheetFrame* frame() { return this; }
    HrmSheetField* authorField() const { return m_author; }
    HrmSheetField* fromField() const { return m_from; }
    HrmSheetField* toField() const { return m_to; }
    HrmSheetField* typeField() const { return m_type; }
    HrmSheetField* priorityField() const { return m_priority; }
    QWidget* resetButton() const { return m_reset; }
    HrmSheetButton* applyButton() const { return m_apply; }

private:
    QCoro::Task<> pickOption(hrm_domain::HrmOptionKind kind, QString title,
                             std::optional<hrm_domain::HrmOptionEntity> HrmTaskFiltersDraft::*member);
    QCoro::Task<> pickDay(bool start);
    void refresh();

    HrmTasksController* m_controller;
    HrmTaskFiltersDraft m_draft;
    HrmSheetField* m_author = nullptr;
    HrmSheetField* m_from = nullptr;
    HrmSheetField* m_to = nullptr;
    HrmSheetField* m_type = nullptr;
    HrmSheetField* m_priority = nullptr;
    QWidget* m_reset = nullptr;
    HrmSheetButton* m_apply = nullptr;
};

}  // namespace hrm
