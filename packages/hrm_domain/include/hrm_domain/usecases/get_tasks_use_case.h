#pragma once

#include "common/use_case.h"
#include "hrm_domain/repositories/tasks_repository.h"

namespace hrm_domain {

struct GetTasksUseCaseParams {
    std::optional<qint64> page;  // none: the first page
    HrmTasksFilter filter;
};

// One page of the recruiting tasks that match a filter.
class GetTasksUseCase : public common::UseCase<TasksPageEntity, GetTasksUseCaseParams> {
public:
    explicit GetTasksUseCase(std::shared_ptr<TasksRepository> repository) : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<TasksPageEntity>> call(GetTasksUseCaseParams params) override {
        return m_repository->getTasks(std::move(params.filter), params.page);
    }

private:
    std::shared_ptr<TasksRepository> m_repository;
};

}  // namespace hrm_domain
