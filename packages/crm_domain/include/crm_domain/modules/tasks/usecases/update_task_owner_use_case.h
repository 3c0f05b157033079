/*
 * Sets or removes the responsible user of a task. Success may come without a task, so an empty
 * optional is not a failed write; the caller then has no fresh record to show.
 */
#pragma once

#include <optional>

#include "common/use_case.h"
#include "crm_domain/modules/tasks/repositories/tasks_repository.h"

namespace crm_domain {

struct UpdateTaskOwnerUseCaseParams {
    qint64 taskId = 0;
    std::optional<QString> owner;  // none takes the owner away
};

class UpdateTaskOwnerUseCase : public common::UseCase<std::optional<TaskEntity>, UpdateTaskOwnerUseCaseParams>,
                               public common::RepositoryHolder<TasksRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<std::optional<TaskEntity>>> call(UpdateTaskOwnerUseCaseParams p) override {
        return m_repository->updateOwner(p.taskId, std::move(p.owner));
    }
};

}  // namespace crm_domain
