/*
 * Reads one CRM task by its id; unlike the task writes, success here holds a TaskEntity, not an
 * optional one.
 */
#pragma once

#include "common/use_case.h"
#include "crm_domain/modules/tasks/repositories/tasks_repository.h"

namespace crm_domain {

class GetTaskUseCase : public common::UseCase<TaskEntity, qint64>, public common::RepositoryHolder<TasksRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<TaskEntity>> call(qint64 p) override { return m_repository->getTask(p); }
};

}  // namespace crm_domain
