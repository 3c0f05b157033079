/*
 * Sends task requests and the four option-list requests through m_client. Task pages and option
 * lists come back as DTOs, while createTask hands over the raw JSON. The query for a task page is
 * assembled by the add overloads, and the option lists share getList, differing just in their
 * path.
 */
#include "hrm_data/api/tasks_api_service.h"

namespace hrm_data {

namespace {

using Query = QList<QPair<QString, QString>>;

// An absent value adds no parameter at all, so the request differs from one that carries an empty
// value.
void add(Query& query, const char* key, const std::optional<QString>& value) {
    if (value) query.append({QString::fromLatin1(key), *value});
}

void add(Query& query, const char* key, const std::optional<qint64>& value) {
    if (value) query.append({QString::fromLatin1(key), QString::number(*value)});
}

// Tests that a value is present, not that it is true: completed = false is sent as "false", and an
// unset one is left out.
void add(Query& query, const char* key, const std::optional<bool>& value) {
    if (value) query.append({QString::fromLatin1(key), *value ? QStringLiteral("true") : QStringLiteral("false")});
}

}  // namespace

QCoro::Task<TasksPageApiDto> TasksApiService::getTasks(TasksQuery q) {
    Query query;
    add(query, "page", q.page);
    add(query, "completed", q.completed);
    add(query, "owner", q.owner);
    add(query, "created_by", q.createdBy);
    add(query, "deadline_start", q.deadlineStart);
    add(query, "deadline_end", q.deadlineEnd);
    add(query, "type", q.type);
    add(query, "priority", q.priority);
    add(query, "candidate", q.candidate);
    add(query, "search", q.search);
    const auto response = co_await m_client->get(QStringLiteral("tasks"), std::move(query));
    co_return TasksPageApiDto::fromJson(response.data);
}

QCoro::Task<common::Json> TasksApiService::createTask(common::Json body) {
    auto response = co_await m_client->post(QStringLiteral("tasks"), std::move(body));
    co_return std::move(response.data);
}

// The path is taken by value so that the coroutine owns it, since the temporary strings made by
// the callers below are gone once they return.
QCoro::Task<DropdownPageApiDto> TasksApiService::getList(QString path, qint64 perPage) {
    const auto response = co_await m_client->get(path, {{QStringLiteral("per_page"), QString::number(perPage)}});
    co_return DropdownPageApiDto::fromJson(response.data);
}

QCoro::Task<DropdownPageApiDto> TasksApiService::getUsers(qint64 perPage) {
    return getList(QStringLiteral("users/list"), perPage);
}

QCoro::Task<DropdownPageApiDto> TasksApiService::getTaskTypes(qint64 perPage) {
    return getList(QStringLiteral("task-types/list"), perPage);
}

QCoro::Task<DropdownPageApiDto> TasksApiService::getTaskPriorities(qint64 perPage) {
    return getList(QStringLiteral("task-priorities/list"), perPage);
}

QCoro::Task<DropdownPageApiDto> TasksApiService::getRefusalReasons(qint64 perPage) {
    return getList(QStringLiteral("refusal-reasons/list"), perPage);
}

}  // namespace hrm_data
