/*
 * Reads one page of CRM tasks, narrowed by owner or by a linked record; fields left as none are
 * not asked for.
 */
#pragma once

#include <optional>

#include "common/use_case.h"
#include "crm_domain/modules/tasks/repositories/tasks_repository.h"

namespace crm_domain {

struct GetTasksUseCaseParams {
    std::optional<qint64> page;
    std::optional<QString> owner;  // the owner's SSO id
    std::optional<qint64> opportunity;
    std::optional<qint64> contact;
    std::optional<qint64> company;
    std::optional<qint64> lead;
};

class GetTasksUseCase : public common::UseCase<TasksPageEntity, GetTasksUseCaseParams>,
                        public common::RepositoryHolder<TasksRepository> {
public:
    using RepositoryHolder::RepositoryHolder;
    QCoro::Task<common::Result<TasksPageEntity>> call(GetTasksUseCaseParams p) override {
        // The last four arguments share one type, so the compiler won't notice if their order
        // stops matching the repository's.
        return m_repository->getTasks(p.page, std::move(p.owner), p.opportunity, p.contact, p.company, p.lead);
    }
};

}  // namespace crm_domain
