#pragma once

#include <memory>

#include "hrm_data/api/tasks_api_service.h"
#include "hrm_domain/repositories/tasks_repository.h"

namespace hrm_data {

class TasksRepositoryImpl : public hrm_domain::TasksRepository {
public:
    // Option lists are asked for in one page of this size and never paged.
    static constexpr qint64 kOptionsPageSize = 500;

    explicit TasksRepositoryImpl(std::shared_ptr<TasksApiService> api) : m_api(std::move(api)) {}

    QCoro::Task<common::Result<hrm_domain::TasksPageEntity>> getTasks(hrm_domain::HrmTasksFilter filter,
                                                                      std::optional<qint64> page) override;
    QCoro::Task<common::Result<std::optional<hrm_domain::TaskEntity>>> createTask(hrm_domain::HrmNewTask task) override;
    QCoro::Task<common::Result<QList<hrm_domain::HrmOptionEntity>>> getOptions(hrm_domain::HrmOptionKind kind) override;

    // The query of a filter and page: days as "yyyy-MM-dd" from the date's own
    // fields, the search trimmed and left out when blank.
    static TasksQuery tasksQuery(const hrm_domain::HrmTasksFilter& filter, std::optional<qint64> page);
    // "title", "type", "candidate", then "description" (trimmed), "owner",
    // "priority" and "deadline" (UTC ISO-8601) only when given.
    static common::Json newTaskBody(const hrm_domain::HrmNewTask& task);

private:
    std::shared_ptr<TasksApiService> m_api;
};

}  // namespace hrm_data
