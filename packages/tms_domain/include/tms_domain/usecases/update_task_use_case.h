#pragma once

#include "common/use_case.h"
#include "tms_domain/repositories/tasks_repository.h"

namespace tms_domain {

// What to change on task `id`; an absent field leaves that property as it is.
struct UpdateTaskUseCaseParams {
    qint64 id = 0;
    std::optional<qint64> status;
    std::optional<TaskPriorityLevel> priority;
    std::optional<QList<qint64>> assignees;  // the ids of the whole new set
};

// Changes a task; gives the changed task when the service sends it back.
class UpdateTaskUseCase : public common::UseCase<std::optional<TaskEntity>, UpdateTaskUseCaseParams> {
public:
    explicit UpdateTaskUseCase(std::shared_ptr<TasksRepository> repository) : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<std::optional<TaskEntity>>> call(UpdateTaskUseCaseParams params) override {
        return m_repository->updateTask(params.id, params.assignees, params.priority, params.status);
    }

private:
    std::shared_ptr<TasksRepository> m_repository;
};

}  // namespace tms_domain
