#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QColor>

#include "presentation/tasks/task_view_item.h"
#include "shared/framework/base_getx_controller.h"
#include "tms_domain/entities/project_entity.h"
#include "tms_domain/entities/task_entity.h"

namespace presentation {

// The open tasks of one project list: read page by page, made into rows,
// grouped by due period, and kept current as the task details store changes.
class TaskListController : public shared::BaseGetXController {
    Q_OBJECT
public:
    static constexpr int kMaxPages = 20;

    explicit TaskListController(qint64 projectId, QObject* parent = nullptr)
        : BaseGetXController(parent), projectId(projectId) {}

    const qint64 projectId;
    shared::RxList<TaskRow> tasks;
    shared::Rx<bool> loading{false};
    // The last load failed: with no rows the list says so, with "try_again".
    shared::Rx<bool> failed{false};

    void onInit() override;
    // Reads every page (at most 20) and replaces the rows in one step with
    // the tasks not completed; one run at a time; a failed page keeps the
    // rows and sets `failed` (a load that succeeds clears it).
    QCoro::Task<> load();
    // "tmsTaskUpdated": replaces that task's row in place, or removes it when
    // the task is completed; rows are never regrouped here.
    void onNewEvent(const shared::EventViewModel& event) override;

    // The list's colour: its accent, else 0xFF0F766E.
    QColor color() const;
    // The list with projectId among the shared task controller's lists.
    std::optional<tms_domain::ProjectEntity> project() const;

    // The row of a task of the task service.
    static TaskViewItem fromTms(const tms_domain::TaskEntity& task);
    // The same against a day read once for a whole list.
    static TaskViewItem fromTms(const tms_domain::TaskEntity& task, const QDate& today);
    // The rows of the tasks not completed, period by period, each period in
    // the service's order.
    static QList<TaskRow> rowsOf(const QList<tms_domain::TaskEntity>& tasks);
};

}  // namespace presentation
