/*
 * Creates a CRM task through the repository. Success can hold no task, so callers test the
 * optional as well as the result before using it.
 */
#pragma once

#include "common/use_case.h"
#include "crm_domain/modules/tasks/repositories/tasks_repository.h"

namespace crm_domain {

class CreateTaskUseCase : public common::UseCase<std::optional<TaskEntity>, CrmNewTask>,
                          public common::RepositoryHolder<TasksRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<std::optional<TaskEntity>>> call(CrmNewTask p) override {
        return m_repository->createTask(std::move(p));
    }
};

}  // namespace crm_domain
