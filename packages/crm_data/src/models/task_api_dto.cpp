/*
 * Turns the JSON of tasks, task pages and task boards into wire records, and those into domain
 * entities. The fieldsOf of a record is the one place that ties its members to JSON keys, and the
 * CRM_WIRE_RECORD line after it builds fromJson and the writers from that list. Reading is strict
 * about JSON kinds, while toEntity settles what an absent value becomes. Pages and boards convert
 * their nested tasks through TaskApiDto::toEntity, so a task looks the same wherever it came from.
 */
#include "crm_data/models/task_api_dto.h"

#include "crm_data/crm_values.h"
#include "record_reader.h"

namespace crm_data {

using common::Json;
using namespace crm_domain;

namespace {

// "first last", an absent part empty, trimmed.
QString joinedName(const std::optional<QString>& first, const std::optional<QString>& last) {
    // The space goes in whether or not both parts exist, so the trim is what removes it again:
    // "Ada" with no last name makes "Ada " and then "Ada", and two absent parts make an empty
    // text.
    return (first.value_or(QString()) + u' ' + last.value_or(QString())).trimmed();
}

// Carries absence over: a missing record stays missing instead of becoming an entity full of
// defaults. Entity comes first because callers must name it, while Dto is deduced from the
// argument.
template <class Entity, class Dto>
std::optional<Entity> entityOf(const std::optional<Dto>& dto) {
    if (!dto) return std::nullopt;
    return dto->toEntity();
}

}  // namespace

TaskTypeEntity TaskTypeApiDto::toEntity() const {
    std::optional<QString> iconColor;
    // An empty colour counts as no colour, so users of the entity need only test for presence. The
    // icon's name gets no such check and passes as it came.
    if (icon && icon->color && !icon->color->isEmpty()) iconColor = icon->color;
    return {id, name.value_or(QString()), icon ? icon->name : std::nullopt, iconColor};
}

TaskLabelEntity TaskLabelApiDto::toEntity() const { return {id, name.value_or(QString()), code, color}; }

TaskPersonEntity TaskPersonApiDto::toEntity() const {
    // A name of blanks only counts as missing: "  " trims to nothing and the first and last names
    // are joined instead. If those are absent too, the person's name is empty.
    const QString own = name.value_or(QString()).trimmed();
    return {id, own.isEmpty() ? joinedName(firstName, lastName) : own, email, photo ? photo->file : std::nullopt};
}

TaskLinkEntity TaskLinkApiDto::toEntity() const { return {id, name.value_or(QString())}; }

TaskOpportunityEntity TaskOpportunityApiDto::toEntity() const {
    return {id, name.value_or(QString()), value, currency ? currency->symbol : std::nullopt};
}

// The field list of a contact has no "name" key, so the name can only come from the two parts.
TaskContactEntity TaskContactApiDto::toEntity() const { return {id, joinedName(firstName, lastName), email, jobTitle}; }

TaskChecklistItemEntity TaskChecklistItemApiDto::toEntity() const {
    return {id, name.value_or(QString()), isCompleted.value_or(false)};
}

TaskEntity TaskApiDto::toEntity() const {
    TaskEntity e;
    e.id = id;
    e.title = title.value_or(QString());
    e.description = description;
    e.comment = comment;
    // Blank text leaves the result unset, and other text is stored trimmed, so "  sent " becomes
    // "sent". The title, description and comment above are passed on untrimmed.
    if (completionResult) {
        const QString trimmed = completionResult->trimmed();
        if (!trimmed.isEmpty()) e.completionResult = trimmed;
    }
    e.startDate = taskDate(startDate);
    e.deadline = taskDate(deadline);
    e.completedAt = taskDate(completedAt);
    e.type = entityOf<TaskTypeEntity>(type);
    e.status = entityOf<TaskLabelEntity>(status);
    e.priority = entityOf<TaskLabelEntity>(priority);
    e.owner = entityOf<TaskPersonEntity>(owner);
    e.createdBy = entityOf<TaskPersonEntity>(createdBy);
    e.modifiedBy = entityOf<TaskPersonEntity>(modifiedBy);
    e.lead = entityOf<TaskLinkEntity>(lead);
    e.opportunity = entityOf<TaskOpportunityEntity>(opportunity);
    e.contact = entityOf<TaskContactEntity>(contact);
    e.company = entityOf<TaskLinkEntity>(company);
    // Pipeline and stage arrive inside one nested object but are separate in the entity. Without
    // that object both stay unset; with it, either can still be absent on its own.
    if (pipelineContext) {
        e.pipeline = entityOf<TaskLinkEntity>(pipelineContext->pipeline);
        e.stage = entityOf<TaskLinkEntity>(pipelineContext->stage);
    }
    // Declared outside the block so that it is 0, and usable as the fallback below, when no list
    // came. An item without is_completed counts as not done, matching the item's own toEntity.
    qint64 done = 0;
    if (checklistItems) {
        e.checklist.reserve(checklistItems->size());
        for (const TaskChecklistItemApiDto& item : *checklistItems) {
            e.checklist.append(item.toEntity());
            if (item.isCompleted.value_or(false)) ++done;
        }
    }
    // Each count falls back to the list on its own; a count that came wins.
    const auto progress = checklistProgress.value_or(TaskChecklistProgressApiDto{});
    // With three items, two of them completed, and a progress object holding only a total of 5,
    // this gives 2 done of 5. The total's fallback is the size of the converted list, so these
    // lines must stay after the loop that fills it.
    e.checklistDone = progress.completed.value_or(done);
    e.checklistTotal = progress.total.value_or(e.checklist.size());
    e.attachmentsCount = attachmentsCount.value_or(0);
    e.commentsCount = commentsCount.value_or(0);
    e.isReminder = isReminder.value_or(false);
    e.createdAt = taskDate(createdAt);
    e.modifiedAt = taskDate(modifiedAt);
    return e;
}

// In each field call the first text is the member's name and the second its JSON key; the reader
// uses only the key. The member's type picks the read overload, and with it whether a missing key
// is an error or gives none.
template <class Out>
void fieldsOf(const TaskPhotoApiDto& r, Out& out) {
    out.field("file", "file", r.file);
}

template <class Out>
void fieldsOf(const TaskTypeIconApiDto& r, Out& out) {
    out.field("name", "name", r.name);
    out.field("color", "color", r.color);
}

template <class Out>
void fieldsOf(const TaskTypeApiDto& r, Out& out) {
    out.field("id", "id", r.id);
    out.field("name", "name", r.name);
    out.field("icon", "icon", r.icon);
}

template <class Out>
void fieldsOf(const TaskLabelApiDto& r, Out& out) {
    out.field("id", "id", r.id);
    out.field("name", "name", r.name);
    out.field("code", "code", r.code);
    out.field("color", "color", r.color);
}

template <class Out>
void fieldsOf(const TaskPersonApiDto& r, Out& out) {
    out.field("id", "id", r.id);
    out.field("name", "name", r.name);
    // Here the member's name and the key differ, so their order matters: swapped, the reader would
    // look for "firstName" and find nothing under it.
    out.field("firstName", "first_name", r.firstName);
    out.field("lastName", "last_name", r.lastName);
    out.field("email", "email", r.email);
    out.field("photo", "photo", r.photo);
}

template <class Out>
void fieldsOf(const TaskLinkApiDto& r, Out& out) {
    out.field("id", "id", r.id);
    out.field("name", "name", r.name);
}

template <class Out>
void fieldsOf(const TaskCurrencyApiDto& r, Out& out) {
    out.field("symbol", "symbol", r.symbol);
}

template <class Out>
void fieldsOf(const TaskOpportunityApiDto& r, Out& out) {
    out.field("id", "id", r.id);
    out.field("name", "name", r.name);
    out.field("value", "value", r.value);
    out.field("currency", "currency", r.currency);
}

template <class Out>
void fieldsOf(const TaskContactApiDto& r, Out& out) {
    out.field("id", "id", r.id);
    out.field("firstName", "first_name", r.firstName);
    out.field("lastName", "last_name", r.lastName);
    out.field("email", "email", r.email);
    out.field("jobTitle", "job_title", r.jobTitle);
}

template <class Out>
void fieldsOf(const TaskPipelineContextApiDto& r, Out& out) {
    out.field("pipeline", "pipeline", r.pipeline);
    out.field("stage", "stage", r.stage);
}

template <class Out>
void fieldsOf(const TaskChecklistItemApiDto& r, Out& out) {
    out.field("id", "id", r.id);
    out.field("name", "name", r.name);
    out.field("isCompleted", "is_completed", r.isCompleted);
}

template <class Out>
void fieldsOf(const TaskChecklistProgressApiDto& r, Out& out) {
    out.field("completed", "completed", r.completed);
    out.field("total", "total", r.total);
}

// The reader visits the fields in this order and stops at the first one that throws. A member left
// out of the list is never read from JSON and keeps its initial value, so a new one needs a line
// here as well as in toEntity.
template <class Out>
void fieldsOf(const TaskApiDto& r, Out& out) {
    out.field("id", "id", r.id);
    out.field("title", "title", r.title);
    out.field("description", "description", r.description);
    out.field("comment", "comment", r.comment);
    out.field("completionResult", "completion_result", r.completionResult);
    out.field("startDate", "start_date", r.startDate);
    out.field("deadline", "deadline", r.deadline);
    out.field("completedAt", "completed_at", r.completedAt);
    out.field("type", "type", r.type);
    out.field("status", "status", r.status);
    out.field("priority", "priority", r.priority);
    out.field("owner", "owner", r.owner);
    out.field("createdBy", "created_by", r.createdBy);
    out.field("modifiedBy", "modified_by", r.modifiedBy);
    out.field("lead", "lead", r.lead);
    out.field("opportunity", "opportunity", r.opportunity);
    out.field("contact", "contact", r.contact);
    out.field("company", "company", r.company);
    out.field("pipelineContext", "pipeline_context", r.pipelineContext);
    out.field("checklistItems", "checklist_items", r.checklistItems);
    out.field("checklistProgress", "checklist_progress", r.checklistProgress);
    out.field("attachmentsCount", "attachments_count", r.attachmentsCount);
    out.field("commentsCount", "comments_count", r.commentsCount);
    out.field("isReminder", "is_reminder", r.isReminder);
    out.field("createdAt", "created_at", r.createdAt);
    out.field("modifiedAt", "modified_at", r.modifiedAt);
}

// The text is what readRecord passes to expectObject to name the value being checked.
CRM_WIRE_RECORD(TaskPhotoApiDto, "photo")
CRM_WIRE_RECORD(TaskTypeIconApiDto, "type icon")
CRM_WIRE_RECORD(TaskTypeApiDto, "task type")
CRM_WIRE_RECORD(TaskLabelApiDto, "task label")
CRM_WIRE_RECORD(TaskPersonApiDto, "person")
CRM_WIRE_RECORD(TaskLinkApiDto, "link")
CRM_WIRE_RECORD(TaskCurrencyApiDto, "currency")
CRM_WIRE_RECORD(TaskOpportunityApiDto, "opportunity")
CRM_WIRE_RECORD(TaskContactApiDto, "contact")
CRM_WIRE_RECORD(TaskPipelineContextApiDto, "pipeline context")
CRM_WIRE_RECORD(TaskChecklistItemApiDto, "checklist item")
CRM_WIRE_RECORD(TaskChecklistProgressApiDto, "checklist progress")
CRM_WIRE_RECORD(TaskApiDto, "task")

template <class Out>
void fieldsOf(const TasksPageApiDto& r, Out& out) {
    out.field("count", "count", r.count);
    out.field("next", "next", r.next);
    out.field("previous", "previous", r.previous);
    out.field("results", "results", r.results);
}

template <class Out>
void fieldsOf(const TaskBoardColumnApiDto& r, Out& out) {
    // The key is held as raw JSON, so the reader takes it whatever its kind; toEntity turns it
    // into text.
    out.field("key", "key", r.key);
    out.field("label", "label", r.label);
    out.field("code", "code", r.code);
    out.field("color", "color", r.color);
    out.field("cards", "cards", r.cards);
    out.field("hasMore", "has_more", r.hasMore);
}

template <class Out>
void fieldsOf(const TaskBoardApiDto& r, Out& out) {
    out.field("columns", "columns", r.columns);
}

CRM_WIRE_RECORD(TasksPageApiDto, "tasks page")
CRM_WIRE_RECORD(TaskBoardColumnApiDto, "board column")
CRM_WIRE_RECORD(TaskBoardApiDto, "task board")

namespace {

// A missing list and an empty one both end as an empty list, so the entity doesn't tell them
// apart.
QList<TaskEntity> tasksOf(const std::optional<QList<TaskApiDto>>& dtos) {
    QList<TaskEntity> tasks;
    if (!dtos) return tasks;
    tasks.reserve(dtos->size());
    for (const TaskApiDto& dto : *dtos) tasks.append(dto.toEntity());
    return tasks;
}

}  // namespace

// The count is the one the answer gave, not the length of the results: 20 results without a count
// give 0 beside 20 tasks.
TasksPageEntity TasksPageApiDto::toEntity() const { return {count.value_or(0), next, previous, tasksOf(results)}; }

TaskBoardColumnEntity TaskBoardColumnApiDto::toEntity() const {
    // Null is tested first so that a column without a key gets an empty text. The values are
    // matched by position, so their order here must follow the entity's. An empty colour becomes
    // none, and a missing has_more means no further cards.
    return {key.is_null() ? QString() : valueText(key),
            label.value_or(QString()),
            code,
            color && !color->isEmpty() ? color : std::nullopt,
            tasksOf(cards),
            hasMore.value_or(false)};
}

QList<TaskBoardColumnEntity> TaskBoardApiDto::toEntity() const {
    QList<TaskBoardColumnEntity> board;
    // value_or makes a temporary list, which the range-for keeps alive for the whole loop. Missing
    // columns give an empty board.
    for (const TaskBoardColumnApiDto& column : columns.value_or(QList<TaskBoardColumnApiDto>()))
        board.append(column.toEntity());
    return board;
}

}  // namespace crm_data
