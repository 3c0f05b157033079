#pragma once

#include <optional>

#include <qcoro/qcorotask.h>

#include "common/http/http_client.h"
#include "hrm_data/dto/dropdown_dtos.h"
#include "hrm_data/dto/task_dtos.h"

namespace hrm_data {

// The query values of the task list, sent in this order; an absent one is
// left out.
struct TasksQuery {
    std::optional<qint64> page;
    std::optional<bool> completed;
    std::optional<QString> owner;
    std::optional<QString> createdBy;
    std::optional<QString> deadlineStart;
    std::optional<QString> deadlineEnd;
    std::optional<qint64> type;
    std::optional<qint64> priority;
    std::optional<qint64> candidate;
    std::optional<QString> search;

    bool operator==(const TasksQuery&) const = default;
};

// The HR service's task and option-list endpoints, on an "hrm_dio" client.
// The typed answers are read strictly: an empty body or one of another shape
// throws common::TypeError.
class TasksApiService {
public:
    explicit TasksApiService(common::HttpClientPtr client) : m_client(std::move(client)) {}

    QCoro::Task<TasksPageApiDto> getTasks(TasksQuery query);
    // The decoded answer as it came.
    QCoro::Task<common::Json> createTask(common::Json body);
    QCoro::Task<DropdownPageApiDto> getUsers(qint64 perPage);
    QCoro::Task<DropdownPageApiDto> getTaskTypes(qint64 perPage);
    QCoro::Task<DropdownPageApiDto> getTaskPriorities(qint64 perPage);
    QCoro::Task<DropdownPageApiDto> getRefusalReasons(qint64 perPage);

private:
    QCoro::Task<DropdownPageApiDto> getList(QString path, qint64 perPage);

    common::HttpClientPtr m_client;
};

}  // namespace hrm_data
