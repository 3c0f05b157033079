/*
 * Asks the shared tasks repository for one page of one project's tasks and returns the result
 * unchanged.
 */
#pragma once

#include "common/use_case.h"
#include "tms_domain/repositories/tasks_repository.h"

namespace tms_domain {

struct GetTasksUseCaseParams {
    qint64 projectId = 0;
    qint64 page = 1;
};

// One page of a project's tasks.
class GetTasksUseCase : public common::UseCase<TasksPageEntity, GetTasksUseCaseParams> {
public:
    explicit GetTasksUseCase(std::shared_ptr<TasksRepository> repository) : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<TasksPageEntity>> call(GetTasksUseCaseParams params) override {
        // The repository takes the page first, the parameters hold the project first; both are
        // qint64, so a swap would still compile.
        return m_repository->getTasks(params.page, params.projectId);
    }

private:
    std::shared_ptr<TasksRepository> m_repository;
};

}  // namespace tms_domain
