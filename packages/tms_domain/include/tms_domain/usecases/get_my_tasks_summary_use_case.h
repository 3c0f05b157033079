/*
 * Passes a call without parameters straight to the shared tasks repository and returns its result
 * unchanged, so a failure reaches the caller as a value and nothing is kept between calls.
 */
#pragma once

#include "common/use_case.h"
#include "tms_domain/repositories/tasks_repository.h"

namespace tms_domain {

// The signed-in user's task counts.
class GetMyTasksSummaryUseCase : public common::UseCaseNoParams<MyTasksSummaryEntity> {
public:
    explicit GetMyTasksSummaryUseCase(std::shared_ptr<TasksRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<MyTasksSummaryEntity>> call() override { return m_repository->getMyTasksSummary(); }

private:
    std::shared_ptr<TasksRepository> m_repository;
};

}  // namespace tms_domain
