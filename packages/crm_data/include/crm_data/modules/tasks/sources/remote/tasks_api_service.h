#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QString>

#include "common/http/http_client.h"
#include "crm_data/models/task_api_dto.h"

namespace crm_data {

// The CRM's tasks, on a "crm_dio" client of its own. The reads answer their
// records or throw a TypeError; the writes answer the decoded body unread.
class TasksApiService {
public:
    explicit TasksApiService(common::HttpClientPtr client) : m_client(std::move(client)) {}

    const common::HttpClientPtr& client() const { return m_client; }

    // GET "tasks" with "page", "owner", "opportunity", "contact", "company"
    // and "lead", each only when given.
    QCoro::Task<TasksPageApiDto> getTasks(std::optional<qint64> page, std::optional<QString> owner,
                                          std::optional<qint64> opportunity, std::optional<qint64> contact,
                                          std::optional<qint64> company, std::optional<qint64> lead);
    // GET "tasks/<id>".
    QCoro::Task<TaskApiDto> getTask(qint64 taskId);
    // GET "v2/tasks/board".
    QCoro::Task<TaskBoardApiDto> getBoard();
    // POST "tasks".
    QCoro::Task<common::Json> createTask(common::Json body);
    // POST "tasks/<id>/checklist-items".
    QCoro::Task<common::Json> addChecklistItem(qint64 taskId, common::Json body);
    // PATCH "tasks/<id>".
    QCoro::Task<common::Json> updateTask(qint64 taskId, common::Json body);

private:
    common::HttpClientPtr m_client;
};

}  // namespace crm_data
