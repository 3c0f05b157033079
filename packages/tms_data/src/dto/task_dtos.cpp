/*
 * Reads tasks, their statuses, types and projects, and the pages that carry them, and supplies the
 * field lists for writing them as JSON and text. TasksPageApiDto reads each task, which reads its
 * nested records in turn, so a failure deep inside one task fails the page. Fields are left
 * optional apart from the ids, and the choice between overlapping ones, such as project and
 * project_info, is made in toEntity. Each reader and its fieldsOf list must name the same keys.
 */
#include "tms_data/dto/task_dtos.h"

#include "common/record_form.h"
#include "common/record_json.h"
#include "read_helpers.h"

namespace tms_data {

using common::Json;
namespace json = common::json;

TaskStatusApiDto TaskStatusApiDto::fromJson(const Json& j) {
    json::expectObject(j, "task status");
    // The values are matched to members by position, and several neighbours have the same type:
    // swapping name and state, or the two flags, would still compile. A new member needs its value
    // at the same place in this list.
    return {json::requireInt(j, "id"),         json::optString(j, "name"),    json::optString(j, "state"),
            json::optString(j, "state_group"), json::optString(j, "color"),   json::optInt(j, "position"),
            json::optBool(j, "is_closed"),     json::optBool(j, "is_default")};
}

// The icon uses the same record as a project's icon. Both its name and color are read here, though
// toEntity passes on only the name.
TaskTypeApiDto TaskTypeApiDto::fromJson(const Json& j) {
    json::expectObject(j, "task type");
    return {json::requireInt(j, "id"), json::optString(j, "name"), read::record<ProjectIconApiDto>(j, "icon")};
}

// A short form of a project with only id, key and name, found under project_info in a task; the
// full record is ProjectApiDto.
TaskProjectApiDto TaskProjectApiDto::fromJson(const Json& j) {
    json::expectObject(j, "task project");
    return {json::requireInt(j, "id"), json::optString(j, "key"), json::optString(j, "name")};
}

TaskApiDto TaskApiDto::fromJson(const Json& j) {
    json::expectObject(j, "task");
    TaskApiDto dto;
    dto.id = json::requireInt(j, "id");
    dto.key = json::optString(j, "key");
    dto.subject = json::optString(j, "subject");
    dto.description = json::optString(j, "description");
    // The nested status is optional, but once present it must carry its own id, or the task cannot
    // be read.
    dto.status = read::record<TaskStatusApiDto>(j, "status");
    dto.type = read::record<TaskTypeApiDto>(j, "type");
    dto.priority = json::optString(j, "priority");
    // The optional keeps a missing or null list apart from an empty one. The difference ends in
    // mappedList, which gives an empty list for both.
    dto.assignees = read::records<TmsUserApiDto>(j, "assignees");
    dto.author = read::record<TmsUserApiDto>(j, "author");
    dto.modifier = read::record<TmsUserApiDto>(j, "modifier");
    // This is the bare project id, while project_info below holds a record. Either may be absent,
    // and toEntity falls back from the first to the second.
    dto.project = json::optInt(j, "project");
    dto.projectInfo = read::record<TaskProjectApiDto>(j, "project_info");
    dto.startDate = json::optString(j, "start_date");
    dto.dueDate = json::optString(j, "due_date");
    // Text of the completion time, not a flag; the flag is has_completed on the next line. Both
    // feed isCompleted in the mapper.
    dto.completed = json::optString(j, "completed");
    dto.hasCompleted = json::optBool(j, "has_completed");
    dto.isBlocked = json::optBool(j, "is_blocked");
    dto.subtaskCount = json::optInt(j, "subtask_count");
    dto.subtaskDoneCount = json::optInt(j, "subtask_done_count");
    dto.commentCount = json::optInt(j, "comment_count");
    dto.trackedMinutes = json::optInt(j, "tracked_minutes");
    dto.created = json::optString(j, "created");
    dto.modified = json::optString(j, "modified");
    dto.webUrl = json::optString(j, "web_url");
    return dto;
}

TasksPageApiDto TasksPageApiDto::fromJson(const Json& j) {
    json::expectObject(j, "tasks page");
    // The next value stays raw JSON, because toEntity asks only whether it is null.
    return {json::optInt(j, "count"), json::at(j, "next"), read::records<TaskApiDto>(j, "results")};
}

// This page reads no count: getStatuses walks the pages by next alone and never needs a total.
TaskStatusesPageApiDto TaskStatusesPageApiDto::fromJson(const Json& j) {
    json::expectObject(j, "statuses page");
    return {json::at(j, "next"), read::records<TaskStatusApiDto>(j, "results")};
}

template <class Out>
void fieldsOf(const TaskStatusApiDto& r, Out& out) {
    // The order of the entries is separate from the positional order in fromJson; what ties the
    // two together is the wire key in the middle.
    out.field("id", "id", r.id);
    out.field("name", "name", r.name);
    out.field("state", "state", r.state);
    out.field("stateGroup", "state_group", r.stateGroup);
    out.field("color", "color", r.color);
    out.field("position", "position", r.position);
    out.field("isClosed", "is_closed", r.isClosed);
    out.field("isDefault", "is_default", r.isDefault);
}

template <class Out>
void fieldsOf(const TaskTypeApiDto& r, Out& out) {
    out.field("id", "id", r.id);
    out.field("name", "name", r.name);
    out.field("icon", "icon", r.icon);
}

template <class Out>
void fieldsOf(const TaskProjectApiDto& r, Out& out) {
    out.field("id", "id", r.id);
    out.field("key", "key", r.key);
    out.field("name", "name", r.name);
}

template <class Out>
void fieldsOf(const TaskApiDto& r, Out& out) {
    out.field("id", "id", r.id);
    out.field("key", "key", r.key);
    out.field("subject", "subject", r.subject);
    out.field("description", "description", r.description);
    out.field("status", "status", r.status);
    out.field("type", "type", r.type);
    out.field("priority", "priority", r.priority);
    out.field("assignees", "assignees", r.assignees);
    out.field("author", "author", r.author);
    out.field("modifier", "modifier", r.modifier);
    // Two different wire fields: project is the id and projectInfo the record. Both are listed so
    // that writing a task loses neither.
    out.field("project", "project", r.project);
    out.field("projectInfo", "project_info", r.projectInfo);
    out.field("startDate", "start_date", r.startDate);
    out.field("dueDate", "due_date", r.dueDate);
    out.field("completed", "completed", r.completed);
    out.field("hasCompleted", "has_completed", r.hasCompleted);
    out.field("isBlocked", "is_blocked", r.isBlocked);
    out.field("subtaskCount", "subtask_count", r.subtaskCount);
    out.field("subtaskDoneCount", "subtask_done_count", r.subtaskDoneCount);
    out.field("commentCount", "comment_count", r.commentCount);
    out.field("trackedMinutes", "tracked_minutes", r.trackedMinutes);
    out.field("created", "created", r.created);
    out.field("modified", "modified", r.modified);
    out.field("webUrl", "web_url", r.webUrl);
}

template <class Out>
void fieldsOf(const TasksPageApiDto& r, Out& out) {
    out.field("count", "count", r.count);
    out.field("next", "next", r.next);
    out.field("results", "results", r.results);
}

template <class Out>
void fieldsOf(const TaskStatusesPageApiDto& r, Out& out) {
    // An absent results list and an empty one are different values here, as they are in the
    // reader.
    out.field("next", "next", r.next);
    out.field("results", "results", r.results);
}

// Writers and text forms, from the field lists above.
RECORD_JSON_AND_TEXT(TaskStatusApiDto)
RECORD_JSON_AND_TEXT(TaskTypeApiDto)
RECORD_JSON_AND_TEXT(TaskProjectApiDto)
RECORD_JSON_AND_TEXT(TaskApiDto)
RECORD_JSON_AND_TEXT(TasksPageApiDto)
RECORD_JSON_AND_TEXT(TaskStatusesPageApiDto)

}  // namespace tms_data
