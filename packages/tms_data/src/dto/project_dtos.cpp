#include "tms_data/dto/project_dtos.h"

#include "read_helpers.h"

namespace tms_data {

using common::Json;
namespace json = common::json;

ProjectIconApiDto ProjectIconApiDto::fromJson(const Json& j) {
    json::expectObject(j, "icon");
    return {json::optString(j, "name"), json::optString(j, "color")};
}

ProjectApiDto ProjectApiDto::fromJson(const Json& j) {
    json::expectObject(j, "project");
    ProjectApiDto dto;
    dto.id = json::requireInt(j, "id");
    dto.name = json::optString(j, "name");
    dto.key = json::optString(j, "key");
    dto.description = json::optString(j, "description");
    dto.status = json::optString(j, "status");
    dto.color = json::optString(j, "color");
    dto.icon = read::record<ProjectIconApiDto>(j, "icon");
    dto.owner = read::record<TmsUserApiDto>(j, "owner");
    dto.startDate = json::optString(j, "start_date");
    dto.dueDate = json::optString(j, "due_date");
    dto.completedAt = json::optString(j, "completed_at");
    dto.archivedAt = json::optString(j, "archived_at");
    dto.tasksTotal = json::optInt(j, "tasks_total");
    dto.tasksDone = json::optInt(j, "tasks_done");
    dto.progressPct = json::optDouble(j, "progress_pct");
    dto.overdue = json::optInt(j, "overdue");
    dto.peopleCount = json::optInt(j, "people_count");
    dto.webUrl = json::optString(j, "web_url");
    return dto;
}

ProjectsPageApiDto ProjectsPageApiDto::fromJson(const Json& j) {
    json::expectObject(j, "projects page");
    return {json::optInt(j, "count"), json::at(j, "next"), read::results<ProjectApiDto>(j)};
}

}  // namespace tms_data
