/*
 * Reads the CRM's task board in one call that takes no parameters, as a list of columns that each
 * carry their own tasks.
 */
#pragma once

#include "common/use_case.h"
#include "crm_domain/modules/tasks/repositories/tasks_repository.h"

namespace crm_domain {

class GetTaskBoardUseCase : public common::UseCaseNoParams<QList<TaskBoardColumnEntity>>,
                            public common::RepositoryHolder<TasksRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<QList<TaskBoardColumnEntity>>> call() override { return m_repository->getBoard(); }
};

}  // namespace crm_domain
