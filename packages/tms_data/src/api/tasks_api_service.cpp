/*
 * Sends the task requests and decodes the reads into page or summary records, while an update
 * returns its JSON undecoded for the caller to interpret. The methods share only the client.
 */
#include "tms_data/api/tasks_api_service.h"

#include "common/http/path_segment.h"
#include "tms_data/api/tms_query.h"

namespace tms_data {

QCoro::Task<TasksPageApiDto> TasksApiService::getTasks(qint64 page, qint64 project) {
    // Project 7 and page 2 give the entries project=7 and page=2, in that order.
    const auto response =
        co_await m_client->get(QStringLiteral("tasks/tasks/"),
                               tmsQuery({{"project", QString::number(project)}, {"page", QString::number(page)}}));
    co_return TasksPageApiDto::fromJson(response.data);
}

QCoro::Task<common::Json> TasksApiService::updateTask(qint64 id, common::Json body) {
    // Id 42 gives "tasks/tasks/42/", with the closing slash the other paths here also have.
    const QString path = QStringLiteral("tasks/tasks/") + common::pathSegment(QString::number(id)) + u'/';
    auto response = co_await m_client->patch(path, std::move(body));
    co_return std::move(response.data);
}

QCoro::Task<TaskStatusesPageApiDto> TasksApiService::getStatuses(qint64 page) {
    const auto response =
        co_await m_client->get(QStringLiteral("tasks/statuses/"), tmsQuery({{"page", QString::number(page)}}));
    co_return TaskStatusesPageApiDto::fromJson(response.data);
}

QCoro::Task<MyTasksSummaryApiDto> TasksApiService::getMyTasksSummary() {
    // Sends no user id, so the request itself does not say whose summary is wanted.
    const auto response = co_await m_client->get(QStringLiteral("tasks/my-tasks/summary/"));
    co_return MyTasksSummaryApiDto::fromJson(response.data);
}

}  // namespace tms_data
