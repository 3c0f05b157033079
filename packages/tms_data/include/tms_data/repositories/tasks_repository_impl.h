/*
 * Offers the task service to the domain layer, taking calls in domain types and answering with
 * entities wrapped in common::Result. Requests go through the one TasksApiService it shares.
 */
#pragma once

#include <memory>

#include "tms_data/api/tasks_api_service.h"
#include "tms_domain/repositories/tasks_repository.h"

namespace tms_data {

class TasksRepositoryImpl : public tms_domain::TasksRepository {
public:
    // Statuses are gathered from at most this many pages.
    static constexpr qint64 kMaxStatusPages = 20;

    explicit TasksRepositoryImpl(std::shared_ptr<TasksApiService> api) : m_api(std::move(api)) {}

    QCoro::Task<common::Result<tms_domain::TasksPageEntity>> getTasks(qint64 page, qint64 project) override;
    // Each change is optional on its own, and an assignee list that is present but empty differs
    // from none given.
    QCoro::Task<common::Result<std::optional<tms_domain::TaskEntity>>> updateTask(
        qint64 id, std::optional<QList<qint64>> assignees, std::optional<tms_domain::TaskPriorityLevel> priority,
        std::optional<qint64> status) override;
    // Takes no page, unlike the service's method of the same name, because it joins the pages
    // itself.
    QCoro::Task<common::Result<QList<tms_domain::TaskStatusEntity>>> getStatuses() override;
    QCoro::Task<common::Result<tms_domain::MyTasksSummaryEntity>> getMyTasksSummary() override;

private:
    std::shared_ptr<TasksApiService> m_api;
};

}  // namespace tms_data
