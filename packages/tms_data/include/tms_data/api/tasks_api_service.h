#pragma once

#include <qcoro/qcorotask.h>

#include "common/http/http_client.h"
#include "tms_data/dto/my_tasks_summary_dtos.h"
#include "tms_data/dto/task_dtos.h"

namespace tms_data {

// The task service's task, status and summary endpoints, on a "tms_dio" client.
class TasksApiService {
public:
    explicit TasksApiService(common::HttpClientPtr client) : m_client(std::move(client)) {}

    QCoro::Task<TasksPageApiDto> getTasks(qint64 page, qint64 project);
    // The decoded answer as it came (null for an empty body).
    QCoro::Task<common::Json> updateTask(qint64 id, common::Json body);
    QCoro::Task<TaskStatusesPageApiDto> getStatuses(qint64 page);
    QCoro::Task<MyTasksSummaryApiDto> getMyTasksSummary();

private:
    common::HttpClientPtr m_client;
};

}  // namespace tms_data
