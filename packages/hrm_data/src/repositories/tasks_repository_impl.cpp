/*
 * Implements the tasks repository on top of TasksApiService. Filters and new tasks are first
 * turned into a query or a JSON body by the static helpers, and the request then runs under
 * common::guardedErrorOn. Answers come back as DTOs and are mapped to entities, inside the guarded
 * lambda for pages and options, and after the guarded call for a created task. The lambdas copy
 * the API pointer, which keeps the service alive during the request.
 */
#include "hrm_data/repositories/tasks_repository_impl.h"

#include "common/parser.h"
#include "common/repository_guard.h"
#include "common/written_record.h"
#include "hrm_data/dto/hrm_mappers.h"

namespace hrm_data {

using common::Json;
using common::Result;
using namespace hrm_domain;

namespace {

// Pads with zeros by hand, so 7 March 2025 gives "2025-03-07", with no time of day or zone that
// could shift the day.
std::optional<QString> dayText(const std::optional<QDate>& date) {
    if (!date) return std::nullopt;
    return QStringLiteral("%1-%2-%3")
        .arg(date->year(), 4, 10, QLatin1Char('0'))
        .arg(date->month(), 2, 10, QLatin1Char('0'))
        .arg(date->day(), 2, 10, QLatin1Char('0'));
}

}  // namespace

TasksQuery TasksRepositoryImpl::tasksQuery(const HrmTasksFilter& filter, std::optional<qint64> page) {
    std::optional<QString> search;
    if (filter.search && !filter.search->trimmed().isEmpty()) search = filter.search->trimmed();
    // Filled by position. Several neighbours share a type, such as the two keys and the two
    // deadlines, so a swapped pair would still compile.
    return {page,
            filter.completed,
            filter.ownerKey,
            filter.createdByKey,
            dayText(filter.deadlineFrom),
            dayText(filter.deadlineTo),
            filter.typeId,
            filter.priorityId,
            filter.candidateId,
            search};
}

// The three required fields are written unconditionally and the title is not trimmed. Absent
// optional fields are left out rather than sent as null.
Json TasksRepositoryImpl::newTaskBody(const HrmNewTask& task) {
    Json body = Json::object();
    body["title"] = task.title;
    body["type"] = task.typeId;
    body["candidate"] = task.candidateId;
    const QString description = task.description.trimmed();
    if (!description.isEmpty()) body["description"] = description;
    if (task.ownerKey) body["owner"] = *task.ownerKey;
    if (task.priorityId) body["priority"] = *task.priorityId;
    if (task.deadline) body["deadline"] = common::FormatDateTimeExtension::formatToUtcIso(*task.deadline);
    return body;
}

QCoro::Task<Result<TasksPageEntity>> TasksRepositoryImpl::getTasks(HrmTasksFilter filter, std::optional<qint64> page) {
    // The query is built before the lambda starts, so the lambda carries the finished query and
    // does not depend on the filter.
    return common::guardedErrorOn<TasksPageEntity>(
        QStringLiteral("getTasks"), [api = m_api, query = tasksQuery(filter, page)]() -> QCoro::Task<TasksPageEntity> {
            const TasksPageApiDto answer = co_await api->getTasks(query);
            co_return toEntity(answer);
        });
}

QCoro::Task<Result<std::optional<TaskEntity>>> TasksRepositoryImpl::createTask(HrmNewTask task) {
    const Result<Json> answer = co_await common::guardedErrorOn<Json>(
        QStringLiteral("createTask"), [api = m_api, body = newTaskBody(task)] { return api->createTask(body); });
    // A failed request is passed on unchanged, before the body is looked at.
    if (answer.isLeft()) co_return answer.left();
    co_return common::writtenRecord<TaskApiDto>(answer.right());
}

QCoro::Task<Result<QList<HrmOptionEntity>>> TasksRepositoryImpl::getOptions(HrmOptionKind kind) {
    // The kind is part of the label, which tells the four lists apart.
    return common::guardedErrorOn<QList<HrmOptionEntity>>(
        QStringLiteral("getOptions ") + toString(kind), [api = m_api, kind]() -> QCoro::Task<QList<HrmOptionEntity>> {
            DropdownPageApiDto page;
            // There is no default case, which lets a compiler warn when a new kind is added
            // without a list. A value outside the four would leave the page empty and give no
            // options.
            switch (kind) {
                case HrmOptionKind::users: page = co_await api->getUsers(kOptionsPageSize); break;
                case HrmOptionKind::taskTypes: page = co_await api->getTaskTypes(kOptionsPageSize); break;
                case HrmOptionKind::priorities: page = co_await api->getTaskPriorities(kOptionsPageSize); break;
                case HrmOptionKind::refusalReasons: page = co_await api->getRefusalReasons(kOptionsPageSize); break;
            }
            // Entries with a blank label or a null key are dropped here, so fewer options may come
            // back than were received.
            co_return toEntity(page);
        });
}

}  // namespace hrm_data
