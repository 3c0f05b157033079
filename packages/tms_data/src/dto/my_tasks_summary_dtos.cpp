#include "tms_data/dto/my_tasks_summary_dtos.h"

#include "read_helpers.h"

namespace tms_data {

using common::Json;
namespace json = common::json;

MyTasksTabsApiDto MyTasksTabsApiDto::fromJson(const Json& j) {
    json::expectObject(j, "tabs");
    return {json::optInt(j, "assigned"), json::optInt(j, "created"), json::optInt(j, "watching"),
            json::optInt(j, "done")};
}

MyTasksCountApiDto MyTasksCountApiDto::fromJson(const Json& j) {
    json::expectObject(j, "count block");
    return {json::optInt(j, "count"),   json::optInt(j, "oldest_days"), json::optInt(j, "running_timers"),
            json::optString(j, "from"), json::optString(j, "to"),       json::optInt(j, "delta_vs_last_week")};
}

MyTasksSummaryApiDto MyTasksSummaryApiDto::fromJson(const Json& j) {
    json::expectObject(j, "my-tasks summary");
    MyTasksSummaryApiDto dto;
    dto.webUrl = json::optString(j, "web_url");
    dto.today = json::optString(j, "today");
    dto.tabs = read::record<MyTasksTabsApiDto>(j, "tabs");
    dto.overdue = read::record<MyTasksCountApiDto>(j, "overdue");
    dto.dueToday = read::record<MyTasksCountApiDto>(j, "due_today");
    dto.dueThisWeek = read::record<MyTasksCountApiDto>(j, "due_this_week");
    dto.doneThisWeek = read::record<MyTasksCountApiDto>(j, "done_this_week");
    dto.scheduled = read::record<MyTasksCountApiDto>(j, "scheduled");
    dto.highPriority = read::record<MyTasksCountApiDto>(j, "high_priority");
    dto.noDate = read::record<MyTasksCountApiDto>(j, "no_date");
    return dto;
}

}  // namespace tms_data
