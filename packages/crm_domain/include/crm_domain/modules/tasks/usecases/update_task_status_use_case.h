#pragma once

#include <optional>

#include "common/use_case.h"
#include "crm_domain/modules/tasks/repositories/tasks_repository.h"

namespace crm_domain {

struct UpdateTaskStatusUseCaseParams {
    qint64 taskId = 0;
    // The board's column key read as an integer; none when it is not one.
    std::optional<qint64> status;
};

class UpdateTaskStatusUseCase : public common::UseCase<std::optional<TaskEntity>, UpdateTaskStatusUseCaseParams>,
                                public common::RepositoryHolder<TasksRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<std::optional<TaskEntity>>> call(UpdateTaskStatusUseCaseParams p) override {
        return m_repository->updateStatus(p.taskId, p.status);
    }
};

}  // namespace crm_domain
