/*
 * Changes the priority of a task through the repository; as with the other task writes, success
 * may hold no record.
 */
#pragma once

#include "common/use_case.h"
#include "crm_domain/modules/tasks/repositories/tasks_repository.h"

namespace crm_domain {

struct UpdateTaskPriorityUseCaseParams {
    qint64 taskId = 0;
    qint64 priority = 0;
};

class UpdateTaskPriorityUseCase : public common::UseCase<std::optional<TaskEntity>, UpdateTaskPriorityUseCaseParams>,
                                  public common::RepositoryHolder<TasksRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<std::optional<TaskEntity>>> call(UpdateTaskPriorityUseCaseParams p) override {
        // Both arguments are qint64, so a swap would compile and address the wrong task.
        return m_repository->updatePriority(p.taskId, p.priority);
    }
};

}  // namespace crm_domain
