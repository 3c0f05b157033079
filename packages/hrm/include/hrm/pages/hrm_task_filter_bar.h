#pragma once

#include <qcoro/qcorotask.h>
#include <QPointer>
#include <QWidget>

class QScrollArea;

namespace hrm {

class HrmFilterChip;
class HrmTasksController;

// The filter row of the task list: status, assignee, the filters sheet and,
// while any filter is set, "Clear". It scrolls sideways and follows the
// controller's filters in place; every pick reloads the list.
class HrmTaskFilterBar : public QWidget {
    Q_OBJECT
public:
    explicit HrmTaskFilterBar(HrmTasksController* controller, QWidget* parent = nullptr);

    HrmFilterChip* statusChip() const { return m_status; }
    HrmFilterChip* assigneeChip() const { return m_assignee; }
    HrmFilterChip* filtersChip() const { return m_filters; }
    HrmFilterChip* clearChip() const { return m_clear; }
    QScrollArea* strip() const { return m_strip; }

    QSize sizeHint() const override;

private:
    QCoro::Task<> pickStatus();
    QCoro::Task<> pickAssignee();
    QCoro::Task<> openFilters();
    void refresh();

    QPointer<HrmTasksController> m_controller;
    QScrollArea* m_strip = nullptr;
    HrmFilterChip* m_status = nullptr;
    HrmFilterChip* m_assignee = nullptr;
    HrmFilterChip* m_filters = nullptr;
    HrmFilterChip* m_clear = nullptr;
};

}  // namespace hrm
