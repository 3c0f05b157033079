#pragma once

#include "common/use_case.h"
#include "hrm_domain/repositories/tasks_repository.h"

namespace hrm_domain {

// Creates a recruiting task; succeeds without a task when the answer carries
// none that can be read.
class CreateTaskUseCase : public common::UseCase<std::optional<TaskEntity>, HrmNewTask> {
public:
    explicit CreateTaskUseCase(std::shared_ptr<TasksRepository> repository) : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<std::optional<TaskEntity>>> call(HrmNewTask task) override {
        return m_repository->createTask(std::move(task));
    }

private:
    std::shared_ptr<TasksRepository> m_repository;
};

}  // namespace hrm_domain
