#pragma once

#include "common/use_case.h"
#include "hrm_domain/repositories/tasks_repository.h"

namespace hrm_domain {

// One option list of the HR service: people, task types, priorities or
// refusal reasons.
class GetTaskFilterOptionsUseCase : public common::UseCase<QList<HrmOptionEntity>, HrmOptionKind> {
public:
    explicit GetTaskFilterOptionsUseCase(std::shared_ptr<TasksRepository> repository)
        : m_repository(std::move(repository)) {}
    QCoro::Task<common::Result<QList<HrmOptionEntity>>> call(HrmOptionKind kind) override {
        return m_repository->getOptions(kind);
    }

private:
    std::shared_ptr<TasksRepository> m_repository;
};

}  // namespace hrm_domain
