/*
 * Turns the wire records into tms_domain entities, which is where missing values get their
 * defaults and date texts become local times. Each toEntity overload handles one record and
 * reaches nested ones through mapped and mappedList, which pick the overload from the record's
 * type. Text that the entity needs falls back to an empty string and counts to 0, while fields
 * that are optional in the entity keep their absence.
 */
#include "tms_data/dto/tms_mappers.h"

#include <cmath>

namespace tms_data {

using namespace tms_domain;

namespace {

// Keeps absence as absence: none in gives none out. The return type follows from the matching
// toEntity overload, so a new record type works here once it has one.
template <class Dto>
auto mapped(const std::optional<Dto>& dto) -> std::optional<decltype(toEntity(*dto))> {
    if (!dto) return std::nullopt;
    return toEntity(*dto);
}

// An absent list maps to the empty list.
template <class Dto>
auto mappedList(const std::optional<QList<Dto>>& dtos) {
    // Dto() is never run, since decltype only asks for its type, but the record must be
    // default-constructible for this to compile.
    QList<decltype(toEntity(Dto()))> out;
    if (!dtos) return out;
    out.reserve(dtos->size());
    for (const Dto& dto : *dtos) out.append(toEntity(dto));
    return out;
}

// Two kinds of absence end as 0: no block at all, and a block without a count.
qint64 countOf(const std::optional<MyTasksCountApiDto>& block) { return block ? block->count.value_or(0) : 0; }

}  // namespace

// Gives none for text that cannot be parsed. A time marked as UTC is converted to local time, so
// its calendar day may change; any other value is kept as parsed.
std::optional<common::DateTime> tmsDateFrom(const std::optional<QString>& text) {
    const auto parsed = common::DateTime::tryParse(text.value_or(QString()));
    if (!parsed) return std::nullopt;
    return parsed->isUtc() ? parsed->toLocal() : *parsed;
}

TmsUserEntity toEntity(const TmsUserApiDto& dto) {
    return {dto.id, dto.ssoId, dto.fullName.value_or(QString()), dto.email, dto.photo};
}

UsersPageEntity toEntity(const UsersPageApiDto& dto) {
    // Any non-null next value means there are more pages; its content is not looked at.
    return {dto.count.value_or(0), !dto.next.is_null(), mappedList(dto.results)};
}

ProjectIconEntity toEntity(const ProjectIconApiDto& dto) { return {dto.name.value_or(QString()), dto.color}; }

ProjectEntity toEntity(const ProjectApiDto& dto) {
    ProjectEntity entity;
    entity.id = dto.id;
    entity.name = dto.name.value_or(QString());
    entity.key = dto.key.value_or(QString());
    entity.description = dto.description;
    entity.status = dto.status.value_or(QString());
    // Color, like description and webUrl, stays optional, so the receiver can tell a missing value
    // from an empty one.
    entity.color = dto.color;
    entity.icon = mapped(dto.icon);
    entity.owner = mapped(dto.owner);
    entity.startDate = tmsDateFrom(dto.startDate);
    entity.dueDate = tmsDateFrom(dto.dueDate);
    entity.completedAt = tmsDateFrom(dto.completedAt);
    entity.archivedAt = tmsDateFrom(dto.archivedAt);
    entity.tasksTotal = dto.tasksTotal.value_or(0);
    entity.tasksDone = dto.tasksDone.value_or(0);
    // Halves round away from zero: 33.5 is 34.
    entity.progressPct = std::llround(dto.progressPct.value_or(0));
    entity.overdue = dto.overdue.value_or(0);
    entity.peopleCount = dto.peopleCount.value_or(0);
    entity.webUrl = dto.webUrl;
    return entity;
}

ProjectsPageEntity toEntity(const ProjectsPageApiDto& dto) {
    return {dto.count.value_or(0), !dto.next.is_null(), mappedList(dto.results)};
}

TaskStatusEntity toEntity(const TaskStatusApiDto& dto) {
    TaskStatusEntity entity;
    entity.id = dto.id;
    entity.name = dto.name.value_or(QString());
    entity.state = dto.state;
    // The group falls back to the state: with state "open" and no state_group, both fields hold
    // "open". An empty state_group counts as present and is kept.
    entity.stateGroup = dto.stateGroup ? dto.stateGroup : dto.state;
    // An empty color is treated like a missing one, leaving the entity's color at its default.
    if (dto.color && !dto.color->isEmpty()) entity.color = dto.color;
    // Statuses without a position get 0 and so sort together with those that really have 0.
    entity.position = dto.position.value_or(0);
    entity.isClosed = dto.isClosed.value_or(false);
    entity.isDefault = dto.isDefault.value_or(false);
    return entity;
}

TaskTypeEntity toEntity(const TaskTypeApiDto& dto) {
    // Only the icon's name is passed on. It is none both without an icon and with an icon that has
    // no name.
    return {dto.id, dto.name.value_or(QString()), dto.icon ? dto.icon->name : std::nullopt};
}

TaskProjectEntity toEntity(const TaskProjectApiDto& dto) {
    return {dto.id, dto.key.value_or(QString()), dto.name.value_or(QString())};
}

TaskEntity toEntity(const TaskApiDto& dto) {
    TaskEntity entity;
    // Set before isCompleted is worked out below, which reads it.
    entity.completedAt = tmsDateFrom(dto.completed);
    entity.id = dto.id;
    entity.key = dto.key.value_or(QString());
    entity.title = dto.subject.value_or(QString());
    entity.description = dto.description;
    entity.status = mapped(dto.status);
    entity.type = mapped(dto.type);
    entity.priority = dto.priority;
    entity.assignees = mappedList(dto.assignees);
    entity.author = mapped(dto.author);
    entity.modifier = mapped(dto.modifier);
    entity.project = mapped(dto.projectInfo);
    // The plain id wins when both are given: project 7 with project_info id 9 gives 7, and without
    // project the result is 9. entity.project must already be set when this line runs.
    entity.projectId = dto.project ? dto.project : (entity.project ? std::optional(entity.project->id) : std::nullopt);
    entity.startDate = tmsDateFrom(dto.startDate);
    entity.dueDate = tmsDateFrom(dto.dueDate);
    // A completion time counts first, then the service's flag, then the status.
    entity.isCompleted =
        entity.completedAt || dto.hasCompleted.value_or(false) || (entity.status && entity.status->isDone());
    entity.isBlocked = dto.isBlocked.value_or(false);
    entity.subtaskCount = dto.subtaskCount.value_or(0);
    entity.subtaskDoneCount = dto.subtaskDoneCount.value_or(0);
    entity.commentCount = dto.commentCount.value_or(0);
    entity.trackedMinutes = dto.trackedMinutes.value_or(0);
    entity.createdAt = tmsDateFrom(dto.created);
    entity.modifiedAt = tmsDateFrom(dto.modified);
    entity.webUrl = dto.webUrl;
    return entity;
}

TasksPageEntity toEntity(const TasksPageApiDto& dto) {
    return {dto.count.value_or(0), !dto.next.is_null(), mappedList(dto.results)};
}

MyTasksSummaryEntity toEntity(const MyTasksSummaryApiDto& dto) {
    // A missing tabs block becomes a default record, so the four counts below need no check of
    // their own.
    const MyTasksTabsApiDto tabs = dto.tabs.value_or(MyTasksTabsApiDto());
    // Stands in for a missing block where a field other than the count is read.
    const MyTasksCountApiDto noBlock;
    MyTasksSummaryEntity entity;
    entity.webUrl = dto.webUrl;
    entity.today = tmsDateFrom(dto.today);
    entity.assigned = tabs.assigned.value_or(0);
    entity.created = tabs.created.value_or(0);
    entity.watching = tabs.watching.value_or(0);
    entity.done = tabs.done.value_or(0);
    entity.overdue = countOf(dto.overdue);
    // Stays optional, unlike the counts, so an unknown age is not shown as 0 days.
    entity.overdueOldestDays = dto.overdue.value_or(noBlock).oldestDays;
    entity.dueToday = countOf(dto.dueToday);
    // The running timers arrive inside the due_today block, not as a block of their own.
    entity.runningTimers = dto.dueToday.value_or(noBlock).runningTimers.value_or(0);
    entity.dueThisWeek = countOf(dto.dueThisWeek);
    entity.dueThisWeekFrom = tmsDateFrom(dto.dueThisWeek.value_or(noBlock).from);
    entity.dueThisWeekTo = tmsDateFrom(dto.dueThisWeek.value_or(noBlock).to);
    entity.doneThisWeek = countOf(dto.doneThisWeek);
    // A missing delta becomes 0 and then looks the same as no change since last week.
    entity.doneDeltaVsLastWeek = dto.doneThisWeek.value_or(noBlock).deltaVsLastWeek.value_or(0);
    entity.scheduled = countOf(dto.scheduled);
    entity.highPriority = countOf(dto.highPriority);
    entity.noDate = countOf(dto.noDate);
    return entity;
}

}  // namespace tms_data
