#include "tms_data/dto/task_dtos.h"

#include "read_helpers.h"

namespace tms_data {

using common::Json;
namespace json = common::json;

TaskStatusApiDto TaskStatusApiDto::fromJson(const Json& j) {
    json::expectObject(j, "task status");
    return {json::requireInt(j, "id"),         json::optString(j, "name"),    json::optString(j, "state"),
            json::optString(j, "state_group"), json::optString(j, "color"),   json::optInt(j, "position"),
            json::optBool(j, "is_closed"),     json::optBool(j, "is_default")};
}

TaskTypeApiDto TaskTypeApiDto::fromJson(const Json& j) {
    json::expectObject(j, "task type");
    return {json::requireInt(j, "id"), json::optString(j, "name"), read::record<ProjectIconApiDto>(j, "icon")};
}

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
    dto.status = read::record<TaskStatusApiDto>(j, "status");
    dto.type = read::record<TaskTypeApiDto>(j, "type");
    dto.priority = json::optString(j, "priority");
    dto.assignees = read::records<TmsUserApiDto>(j, "assignees");
    dto.author = read::record<TmsUserApiDto>(j, "author");
    dto.modifier = read::record<TmsUserApiDto>(j, "modifier");
    dto.project = json::optInt(j, "project");
    dto.projectInfo = read::record<TaskProjectApiDto>(j, "project_info");
    dto.startDate = json::optString(j, "start_date");
    dto.dueDate = json::optString(j, "due_date");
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
    return {json::optInt(j, "count"), json::at(j, "next"), read::results<TaskApiDto>(j)};
}

TaskStatusesPageApiDto TaskStatusesPageApiDto::fromJson(const Json& j) {
    json::expectObject(j, "statuses page");
    return {json::at(j, "next"), read::results<TaskStatusApiDto>(j)};
}

}  // namespace tms_data
