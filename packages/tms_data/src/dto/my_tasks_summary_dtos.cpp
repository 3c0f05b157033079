/*
 * Reads the my-tasks summary from JSON and supplies the field lists for writing it back as JSON
 * and text. The summary reader descends through read::record, which hands each nested block to
 * that block's own fromJson; a missing or null block becomes none. A new field has to be added to
 * both the reader and the fieldsOf list, since neither is derived from the other.
 */
#include "tms_data/dto/my_tasks_summary_dtos.h"

#include "common/record_form.h"
#include "common/record_json.h"
#include "read_helpers.h"

namespace tms_data {

using common::Json;
namespace json = common::json;

MyTasksTabsApiDto MyTasksTabsApiDto::fromJson(const Json& j) {
    json::expectObject(j, "tabs");
    // The values are matched to members by position. They all come from optInt, so two swapped
    // entries would still compile and show up only as wrong counts.
    return {json::optInt(j, "assigned"), json::optInt(j, "created"), json::optInt(j, "watching"),
            json::optInt(j, "done")};
}

// One shape serves all seven count blocks. toEntity takes oldest_days only from overdue,
// running_timers only from due_today, from and to only from due_this_week, and the delta only from
// done_this_week.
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
    // A missing block is tolerated, but a block of the wrong kind, such as "tabs": 5, fails in the
    // nested reader and with it the whole summary.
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

template <class Out>
void fieldsOf(const MyTasksTabsApiDto& r, Out& out) {
    // Each entry gives the member name, the wire key and the value. The wire key must equal the
    // one fromJson reads, or a written record would not read back the same.
    out.field("assigned", "assigned", r.assigned);
    out.field("created", "created", r.created);
    out.field("watching", "watching", r.watching);
    out.field("done", "done", r.done);
}

template <class Out>
void fieldsOf(const MyTasksCountApiDto& r, Out& out) {
    out.field("count", "count", r.count);
    out.field("oldestDays", "oldest_days", r.oldestDays);
    out.field("runningTimers", "running_timers", r.runningTimers);
    out.field("from", "from", r.from);
    out.field("to", "to", r.to);
    out.field("deltaVsLastWeek", "delta_vs_last_week", r.deltaVsLastWeek);
}

template <class Out>
void fieldsOf(const MyTasksSummaryApiDto& r, Out& out) {
    out.field("webUrl", "web_url", r.webUrl);
    out.field("today", "today", r.today);
    out.field("tabs", "tabs", r.tabs);
    out.field("overdue", "overdue", r.overdue);
    out.field("dueToday", "due_today", r.dueToday);
    out.field("dueThisWeek", "due_this_week", r.dueThisWeek);
    out.field("doneThisWeek", "done_this_week", r.doneThisWeek);
    out.field("scheduled", "scheduled", r.scheduled);
    out.field("highPriority", "high_priority", r.highPriority);
    out.field("noDate", "no_date", r.noDate);
}

// Writers and text forms, from the field lists above.
RECORD_JSON_AND_TEXT(MyTasksTabsApiDto)
RECORD_JSON_AND_TEXT(MyTasksCountApiDto)
RECORD_JSON_AND_TEXT(MyTasksSummaryApiDto)

}  // namespace tms_data
