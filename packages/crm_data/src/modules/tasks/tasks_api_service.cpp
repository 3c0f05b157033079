/*
 * Maps each task operation to one HTTP request on the shared client, with paths relative to the
 * client's base URL. Reads are parsed into DTOs here, while writes hand back the raw JSON, since
 * TasksRepositoryImpl decides whether a write's answer holds a usable record. Nothing is caught
 * here, so a failed request or parse reaches whoever awaits the task.
 */
#include "crm_data/modules/tasks/sources/remote/tasks_api_service.h"

#include "crm_data/crm_query.h"

namespace crm_data {

namespace {

QString taskPath(qint64 taskId) { return QStringLiteral("tasks/") + QString::number(taskId); }

}  // namespace

QCoro::Task<TasksPageApiDto> TasksApiService::getTasks(std::optional<qint64> page, std::optional<QString> owner,
                                                       std::optional<qint64> opportunity, std::optional<qint64> contact,
                                                       std::optional<qint64> company, std::optional<qint64> lead) {
    const auto response =
        co_await m_client->get(QStringLiteral("tasks"), CrmQuery()
                                                            .number(QStringLiteral("page"), page)
                                                            .text(QStringLiteral("owner"), owner)
                                                            .number(QStringLiteral("opportunity"), opportunity)
                                                            .number(QStringLiteral("contact"), contact)
                                                            .number(QStringLiteral("company"), company)
                                                            .number(QStringLiteral("lead"), lead));
    co_return TasksPageApiDto::fromJson(response.data);
}

QCoro::Task<TaskApiDto> TasksApiService::getTask(qint64 taskId) {
    const auto response = co_await m_client->get(taskPath(taskId));
    // An exception from fromJson surfaces at the caller's co_await, which in TasksRepositoryImpl
    // lies inside crmGuarded.
    co_return TaskApiDto::fromJson(response.data);
}

QCoro::Task<TaskBoardApiDto> TasksApiService::getBoard() {
    // The board is read from a "v2/" path, unlike the other task requests.
    const auto response = co_await m_client->get(QStringLiteral("v2/tasks/board"));
    co_return TaskBoardApiDto::fromJson(response.data);
}

QCoro::Task<common::Json> TasksApiService::createTask(common::Json body) {
    const auto response = co_await m_client->post(QStringLiteral("tasks"), std::move(body));
    // The answer is returned unparsed so that a write that went through is not turned into a
    // failure by an answer that does not read.
    co_return response.data;
}

QCoro::Task<common::Json> TasksApiService::addChecklistItem(qint64 taskId, common::Json body) {
    const auto response =
        co_await m_client->post(taskPath(taskId) + QStringLiteral("/checklist-items"), std::move(body));
    co_return response.data;
}

QCoro::Task<common::Json> TasksApiService::updateTask(qint64 taskId, common::Json body) {
    // As a PATCH, the body carries just the fields to change; the repository sends a single key
    // for each update.
    const auto response = co_await m_client->patch(taskPath(taskId), std::move(body));
    co_return response.data;
}

}  // namespace crm_data
