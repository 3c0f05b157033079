#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>

#include "common/result.h"
#include "crm_domain/modules/tasks/entities/task_board_entities.h"

namespace crm_domain {

// The CRM's own tasks. Failures come back as values. A write gives the
// record the service answered with, or none when the answer is not one.
class TasksRepository {
public:
    virtual ~TasksRepository() = default;

    // A page of tasks of an owner (an SSO id) or of one linked record; what
    // is none is not asked for.
    virtual QCoro::Task<common::Result<TasksPageEntity>> getTasks(
        std::optional<qint64> page, std::optional<QString> owner, std::optional<qint64> opportunity,
        std::optional<qint64> contact, std::optional<qint64> company, std::optional<qint64> lead) = 0;
    virtual QCoro::Task<common::Result<TaskEntity>> getTask(qint64 taskId) = 0;
    virtual QCoro::Task<common::Result<QList<TaskBoardColumnEntity>>> getBoard() = 0;
    virtual QCoro::Task<common::Result<std::optional<TaskEntity>>> createTask(CrmNewTask task) = 0;
    virtual QCoro::Task<common::Result<std::optional<TaskChecklistItemEntity>>> addChecklistItem(qint64 taskId,
                                                                                                 QString name,
                                                                                                 qint64 order) = 0;
    virtual QCoro::Task<common::Result<std::optional<TaskEntity>>> updateOwner(qint64 taskId,
                                                                               std::optional<QString> owner) = 0;
    virtual QCoro::Task<common::Result<std::optional<TaskEntity>>> updatePriority(qint64 taskId, qint64 priority) = 0;
    virtual QCoro::Task<common::Result<std::optional<TaskEntity>>> updateStatus(qint64 taskId,
                                                                                std::optional<qint64> status) = 0;
};

}  // namespace crm_domain
