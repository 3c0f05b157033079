/*
 * Reads tasks and the records nested in them from JSON, and lists their fields for writing, text
 * and hashing. Each fromJson first checks that it was given an object, then requires an id and
 * treats the other fields as optional; the page requires no field at all. Dates are kept as the
 * text received and are parsed later, in the entity mapper. The fieldsOf templates feed the macros
 * at the end, so a new field has to be added both to its fromJson and to its field list.
 */
#include "hrm_data/dto/task_dtos.h"

#include "common/record_form.h"
#include "common/record_json.h"
#include "common/record_read.h"

namespace hrm_data {

using common::Json;
namespace json = common::json;

// The braces fill the record by position, so their order has to follow the record's own.
TaskTypeApiDto TaskTypeApiDto::fromJson(const Json& j) {
    json::expectObject(j, "task type");
    return {json::requireInt(j, "id"), json::optString(j, "name")};
}

// Also used for a task's created_by. Unlike the other records here, its id is a required text, not
// an integer.
TaskOwnerApiDto TaskOwnerApiDto::fromJson(const Json& j) {
    json::expectObject(j, "task owner");
    // The photo may be an object holding a "file" or a plain text. Both end up as one optional
    // text, so {"file": "a.png"} and "a.png" give the same record.
    const Json& photo = json::at(j, "photo");
    return {json::requireString(j, "id"), json::optString(j, "name"),
            photo.is_object() ? json::optString(photo, "file") : json::optString(j, "photo")};
}

TaskCandidateApiDto TaskCandidateApiDto::fromJson(const Json& j) {
    json::expectObject(j, "task candidate");
    return {json::requireInt(j, "id"), json::optString(j, "name")};
}

TaskPriorityApiDto TaskPriorityApiDto::fromJson(const Json& j) {
    json::expectObject(j, "task priority");
    return {json::requireInt(j, "id"), json::optString(j, "name"), json::optString(j, "color")};
}

// Filled by name rather than by position, which keeps this long list independent of the order of
// the members.
TaskApiDto TaskApiDto::fromJson(const Json& j) {
    json::expectObject(j, "task");
    TaskApiDto dto;
    dto.id = json::requireInt(j, "id");
    dto.account = json::optString(j, "account");
    dto.title = json::optString(j, "title");
    dto.repeated = json::optInt(j, "repeated");
    dto.description = json::optString(j, "description");
    dto.comment = json::optString(j, "comment");
    // The nested records are optional as a whole, yet one that is present is read by its own
    // fromJson and so has to carry its id.
    dto.type = json::optRecord<TaskTypeApiDto>(j, "type");
    dto.status = json::optString(j, "status");
    dto.owner = json::optRecord<TaskOwnerApiDto>(j, "owner");
    dto.candidate = json::optRecord<TaskCandidateApiDto>(j, "candidate");
    dto.priority = json::optRecord<TaskPriorityApiDto>(j, "priority");
    // Kept as text, so writing the record back gives the deadline as it was received, with no
    // change of zone or format.
    dto.deadline = json::optString(j, "deadline");
    dto.completedAt = json::optString(j, "completed_at");
    dto.emailRecipient = json::optString(j, "email_recipient");
    dto.waitingCount = json::optInt(j, "waiting_count");
    dto.remind = json::optBool(j, "remind");
    dto.calendarTaskId = json::optInt(j, "calendar_task_id");
    dto.createdBy = json::optRecord<TaskOwnerApiDto>(j, "created_by");
    dto.createdAt = json::optString(j, "created_at");
    dto.modifiedAt = json::optString(j, "modified_at");
    return dto;
}

// The count, the neighbouring page numbers and the list may all be absent; the mapper then uses
// zero and an empty list.
TasksPageApiDto TasksPageApiDto::fromJson(const Json& j) {
    json::expectObject(j, "tasks page");
    return {json::optInt(j, "count"), json::optInt(j, "next"), json::optInt(j, "previous"),
            json::optRecordList<TaskApiDto>(j, "results")};
}

// The first name is the record's member and the second is the JSON key. They are the same here but
// differ in the task's list further down.
template <class Out>
void fieldsOf(const TaskTypeApiDto& r, Out& out) {
    out.field("id", "id", r.id);
    out.field("name", "name", r.name);
}

template <class Out>
void fieldsOf(const TaskOwnerApiDto& r, Out& out) {
    out.field("id", "id", r.id);
    out.field("name", "name", r.name);
    // Written as a flat text even if it was received as an object, a form that fromJson reads back
    // to the same value.
    out.field("photo", "photo", r.photo);
}

template <class Out>
void fieldsOf(const TaskCandidateApiDto& r, Out& out) {
    out.field("id", "id", r.id);
    out.field("name", "name", r.name);
}

template <class Out>
void fieldsOf(const TaskPriorityApiDto& r, Out& out) {
    out.field("id", "id", r.id);
    out.field("name", "name", r.name);
    out.field("color", "color", r.color);
}

// Has to name the same JSON keys as fromJson above. A field left out here would be missing from
// the written JSON, the text form and the hash.
template <class Out>
void fieldsOf(const TaskApiDto& r, Out& out) {
    out.field("id", "id", r.id);
    out.field("account", "account", r.account);
    out.field("title", "title", r.title);
    out.field("repeated", "repeated", r.repeated);
    out.field("description", "description", r.description);
    out.field("comment", "comment", r.comment);
    out.field("type", "type", r.type);
    out.field("status", "status", r.status);
    out.field("owner", "owner", r.owner);
    out.field("candidate", "candidate", r.candidate);
    out.field("priority", "priority", r.priority);
    out.field("deadline", "deadline", r.deadline);
    // From here on several names differ: the member is in camel case, while the key keeps the
    // underscore form that fromJson looks up.
    out.field("completedAt", "completed_at", r.completedAt);
    out.field("emailRecipient", "email_recipient", r.emailRecipient);
    out.field("waitingCount", "waiting_count", r.waitingCount);
    out.field("remind", "remind", r.remind);
    out.field("calendarTaskId", "calendar_task_id", r.calendarTaskId);
    out.field("createdBy", "created_by", r.createdBy);
    out.field("createdAt", "created_at", r.createdAt);
    out.field("modifiedAt", "modified_at", r.modifiedAt);
}

// Hashing and writing the page covers the tasks too, through the results field.
template <class Out>
void fieldsOf(const TasksPageApiDto& r, Out& out) {
    out.field("count", "count", r.count);
    out.field("next", "next", r.next);
    out.field("previous", "previous", r.previous);
    out.field("results", "results", r.results);
}

// Writers, text forms and hashes, from the field lists above.
RECORD_JSON_WRITER(TaskTypeApiDto)
RECORD_TEXT_AND_HASH(TaskTypeApiDto)
RECORD_JSON_WRITER(TaskOwnerApiDto)
RECORD_TEXT_AND_HASH(TaskOwnerApiDto)
RECORD_JSON_WRITER(TaskCandidateApiDto)
RECORD_TEXT_AND_HASH(TaskCandidateApiDto)
RECORD_JSON_WRITER(TaskPriorityApiDto)
RECORD_TEXT_AND_HASH(TaskPriorityApiDto)
RECORD_JSON_WRITER(TaskApiDto)
RECORD_TEXT_AND_HASH(TaskApiDto)
RECORD_JSON_WRITER(TasksPageApiDto)
RECORD_TEXT_AND_HASH(TasksPageApiDto)

}  // namespace hrm_data
