#pragma once

#include <memory>

#include "crm_data/modules/tasks/sources/remote/tasks_api_service.h"
#include "crm_domain/modules/tasks/repositories/tasks_repository.h"

namespace crm_data {

// Each operation is one request in the CRM guard; only a failed creation is
// logged with the answer's body. A write reads its answer only when it is an
// object with an integer "id", and a successful write whose answer does not
// read is a success without a record.
class TasksRepositoryImpl : public crm_domain::TasksRepository {
public:
    explicit TasksRepositoryImpl(std::shared_ptr<TasksApiService> api) : m_api(std::move(api)) {}

    QCoro::Task<common::Result<crm_domain::TasksPageEntity>> getTasks(
        std::optional<qint64> page, std::optional<QString> owner, std::optional<qint64> opportunity,
        std::optional<qint64> contact, std::optional<qint64> company, std::optional<qint64> lead) override;
    QCoro::Task<common::Result<crm_domain::TaskEntity>> getTask(qint64 taskId) override;
    QCoro::Task<common::Result<QList<crm_domain::TaskBoardColumnEntity>>> getBoard() override;
    QCoro::Task<common::Result<std::optional<crm_domain::TaskEntity>>> createTask(crm_domain::CrmNewTask task) override;
    QCoro::Task<common::Result<std::optional<crm_domain::TaskChecklistItemEntity>>> addChecklistItem(
        qint64 taskId, QString name, qint64 order) override;
    QCoro::Task<common::Result<std::optional<crm_domain::TaskEntity>>> updateOwner(
        qint64 taskId, std::optional<QString> owner) override;
    QCoro::Task<common::Result<std::optional<crm_domain::TaskEntity>>> updatePriority(qint64 taskId,
                                                                                      qint64 priority) override;
    QCoro::Task<common::Result<std::optional<crm_domain::TaskEntity>>> updateStatus(
        qint64 taskId, std::optional<qint64> status) override;

    // The body of a new task: the title trimmed (always), the description
    // trimmed when something is left, the deadline in UTC ("…T10:00:00.000Z",
    // microseconds when there are any), then the owner and each link given.
    static common::Json newTaskBody(const crm_domain::CrmNewTask& task);
    // "name" as given, "is_completed" false and "order" as decimal text with
    // twenty digits after the point.
    static common::Json checklistItemBody(const QString& name, qint64 order);

private:
    QCoro::Task<common::Result<std::optional<crm_domain::TaskEntity>>> _update(qint64 taskId, common::Json body,
                                                                               QString operation);

    std::shared_ptr<TasksApiService> m_api;
};

}  // namespace crm_data
