/*
 * Adds one item to a task's checklist through the repository. Success can still hold no item, when
 * the service's answer is not a record.
 */
#pragma once

#include "common/use_case.h"
#include "crm_domain/modules/tasks/repositories/tasks_repository.h"

namespace crm_domain {

struct AddTaskChecklistItemUseCaseParams {
    qint64 taskId = 0;
    QString name;
    // The caller works this out, as nothing here counts: with three items there, the new one gets
    // 4.
    qint64 order = 0;  // the number of items there are, plus one
};

class AddTaskChecklistItemUseCase
    : public common::UseCase<std::optional<TaskChecklistItemEntity>, AddTaskChecklistItemUseCaseParams>,
      public common::RepositoryHolder<TasksRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<std::optional<TaskChecklistItemEntity>>> call(
        AddTaskChecklistItemUseCaseParams p) override {
        return m_repository->addChecklistItem(p.taskId, std::move(p.name), p.order);
    }
};

}  // namespace crm_domain
