/*
 * Reads and updates tasks through the API service, mapping the answers to entities inside a
 * Result. All operations run under tmsGuarded, which turns exceptions into failures. Most are one
 * request followed by one mapping; getStatuses instead gathers several pages into one sorted list.
 */
#include "tms_data/repositories/tasks_repository_impl.h"

#include <algorithm>

#include "common/written_record.h"
#include "tms_data/dto/tms_mappers.h"
#include "tms_guard.h"

namespace tms_data {

using common::Json;
using common::Result;
using namespace tms_domain;

// The lambda copies m_api and the arguments, since the work may go on after this method has
// returned its task.
QCoro::Task<Result<TasksPageEntity>> TasksRepositoryImpl::getTasks(qint64 page, qint64 project) {
    return tmsGuarded<TasksPageEntity>(QStringLiteral("getTasks"),
                                       [api = m_api, page, project]() -> QCoro::Task<TasksPageEntity> {
                                           const TasksPageApiDto answer = co_await api->getTasks(page, project);
                                           co_return toEntity(answer);
                                       });
}

QCoro::Task<Result<std::optional<TaskEntity>>> TasksRepositoryImpl::updateTask(
    qint64 id, std::optional<QList<qint64>> assignees, std::optional<TaskPriorityLevel> priority,
    std::optional<qint64> status) {
    // Only what is given is changed; with nothing given the empty object is
    // still sent.
    Json body = Json::object();
    if (status) body["status"] = *status;
    if (priority) body["priority"] = wireText(*priority);
    // An empty list is still a given value, so the key is sent; nullopt leaves the key out. The
    // two must not be merged, because only the second leaves the assignees untouched.
    if (assignees) body["assignees"] = *assignees;
    // The lambda takes its own copy of the finished body, as the local one is gone once this
    // method returns.
    return tmsGuarded<std::optional<TaskEntity>>(QStringLiteral("updateTask"),
                                                 [api = m_api, id, body]() -> QCoro::Task<std::optional<TaskEntity>> {
                                                     const Json answer = co_await api->updateTask(id, body);
                                                     co_return common::writtenRecord<TaskApiDto>(answer);
                                                 });
}

QCoro::Task<Result<QList<TaskStatusEntity>>> TasksRepositoryImpl::getStatuses() {
    return tmsGuarded<QList<TaskStatusEntity>>(
        QStringLiteral("getStatuses"), [api = m_api]() -> QCoro::Task<QList<TaskStatusEntity>> {
            QList<TaskStatusEntity> statuses;
            // One page after another; the loop stops at the last page or
            // after kMaxStatusPages pages, whichever comes first.
            for (qint64 page = 1; page <= kMaxStatusPages; ++page) {
                // An exception on a later page leaves the whole lambda, so the caller gets a
                // failure and not the statuses read so far.
                const TaskStatusesPageApiDto answer = co_await api->getStatuses(page);
                // A page without results adds nothing, and the walk still goes on if next is not
                // null.
                for (const auto& status : answer.results.value_or(QList<TaskStatusApiDto>()))
                    statuses.append(toEntity(status));
                if (answer.next.is_null()) break;
            }
            // Sorting waits until all pages are in, because positions may interleave: 2 and 0 on
            // the first page and 1 on the second give 0, 1, 2. The sort is stable, so statuses
            // with equal positions, including those defaulted to 0, keep the order in which the
            // service sent them.
            std::stable_sort(
                statuses.begin(), statuses.end(),
                [](const TaskStatusEntity& a, const TaskStatusEntity& b) { return a.position < b.position; });
            co_return statuses;
        });
}

QCoro::Task<Result<MyTasksSummaryEntity>> TasksRepositoryImpl::getMyTasksSummary() {
    return tmsGuarded<MyTasksSummaryEntity>(QStringLiteral("getMyTasksSummary"),
                                            [api = m_api]() -> QCoro::Task<MyTasksSummaryEntity> {
                                                const MyTasksSummaryApiDto answer = co_await api->getMyTasksSummary();
                                                co_return toEntity(answer);
                                            });
}

}  // namespace tms_data
