/*
 * Reads projects and pages of projects from JSON and supplies the field lists for their JSON and
 * text forms. A page reader calls the project reader for each element of its results, and that one
 * in turn reads the nested icon and owner. Nearly everything stays optional here; defaults and
 * date parsing are left to toEntity.
 */
#include "tms_data/dto/project_dtos.h"

#include "common/record_form.h"
#include "common/record_json.h"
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
    // The id is the one field of a project read as required, because toEntity copies it without a
    // fallback.
    dto.id = json::requireInt(j, "id");
    dto.name = json::optString(j, "name");
    dto.key = json::optString(j, "key");
    dto.description = json::optString(j, "description");
    dto.status = json::optString(j, "status");
    dto.color = json::optString(j, "color");
    // An absent icon stays none and is not turned into an empty record, so the mapper can tell the
    // two apart.
    dto.icon = read::record<ProjectIconApiDto>(j, "icon");
    dto.owner = read::record<TmsUserApiDto>(j, "owner");
    // Dates are kept as text at this level, so a malformed one does not fail the read; it becomes
    // an absent date in tmsDateFrom.
    dto.startDate = json::optString(j, "start_date");
    dto.dueDate = json::optString(j, "due_date");
    dto.completedAt = json::optString(j, "completed_at");
    dto.archivedAt = json::optString(j, "archived_at");
    dto.tasksTotal = json::optInt(j, "tasks_total");
    dto.tasksDone = json::optInt(j, "tasks_done");
    // Read as a double because the percentage may have a fraction; toEntity rounds it to a whole
    // number.
    dto.progressPct = json::optDouble(j, "progress_pct");
    dto.overdue = json::optInt(j, "overdue");
    dto.peopleCount = json::optInt(j, "people_count");
    dto.webUrl = json::optString(j, "web_url");
    return dto;
}

ProjectsPageApiDto ProjectsPageApiDto::fromJson(const Json& j) {
    json::expectObject(j, "projects page");
    // The next value is kept as raw JSON since only its being null matters later: null marks the
    // last page. One project that cannot be read fails the whole page.
    return {json::optInt(j, "count"), json::at(j, "next"), read::records<ProjectApiDto>(j, "results")};
}

template <class Out>
void fieldsOf(const ProjectIconApiDto& r, Out& out) {
    out.field("name", "name", r.name);
    out.field("color", "color", r.color);
}

template <class Out>
void fieldsOf(const ProjectApiDto& r, Out& out) {
    // The middle string is the wire key and has to stay equal to the key read in fromJson, also
    // where the member name differs, as with startDate and start_date.
    out.field("id", "id", r.id);
    out.field("name", "name", r.name);
    out.field("key", "key", r.key);
    out.field("description", "description", r.description);
    out.field("status", "status", r.status);
    out.field("color", "color", r.color);
    out.field("icon", "icon", r.icon);
    out.field("owner", "owner", r.owner);
    out.field("startDate", "start_date", r.startDate);
    out.field("dueDate", "due_date", r.dueDate);
    out.field("completedAt", "completed_at", r.completedAt);
    out.field("archivedAt", "archived_at", r.archivedAt);
    out.field("tasksTotal", "tasks_total", r.tasksTotal);
    out.field("tasksDone", "tasks_done", r.tasksDone);
    out.field("progressPct", "progress_pct", r.progressPct);
    out.field("overdue", "overdue", r.overdue);
    out.field("peopleCount", "people_count", r.peopleCount);
    out.field("webUrl", "web_url", r.webUrl);
}

template <class Out>
void fieldsOf(const ProjectsPageApiDto& r, Out& out) {
    out.field("count", "count", r.count);
    out.field("next", "next", r.next);
    out.field("results", "results", r.results);
}

// Writers and text forms, from the field lists above.
RECORD_JSON_AND_TEXT(ProjectIconApiDto)
RECORD_JSON_AND_TEXT(ProjectApiDto)
RECORD_JSON_AND_TEXT(ProjectsPageApiDto)

}  // namespace tms_data
