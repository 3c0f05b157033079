/*
 * Passes a call without parameters to the shared tasks repository and returns its list unchanged;
 * the order by position is the repository's promise, and no sorting is done here.
 */
#pragma once

#include "common/use_case.h"
#include "tms_domain/repositories/tasks_repository.h"

namespace tms_domain {

// Every task status, ordered by position.
class GetTaskStatusesUseCase : public common::UseCaseNoParams<QList<TaskStatusEntity>> {
public:
    explicit GetTaskStatusesUseCase(std::shared_ptr<TasksRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<QList<TaskStatusEntity>>> call() override { return m_repository->getStatuses(); }

private:
    std::shared_ptr<TasksRepository> m_repository;
};

}  // namespace tms_domain
