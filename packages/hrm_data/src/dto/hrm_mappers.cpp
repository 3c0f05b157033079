/*
 * Maps task and option DTOs to domain entities. Missing texts become empty, missing flags false
 * and a missing count zero, while fields that are optional in the entity stay absent. Nested
 * records go through mappedRecord, which picks the toEntity overload by type.
 */
#include "hrm_data/dto/hrm_mappers.h"

namespace hrm_data {

using namespace hrm_domain;

namespace {

template <class Dto>
auto mappedRecord(const std::optional<Dto>& dto) -> std::optional<decltype(toEntity(*dto))> {
    if (!dto) return std::nullopt;
    return toEntity(*dto);
}

}  // namespace

// An absent text and one that does not parse give the same result, no date, so a malformed date
// does not stop the rest of a task from being mapped. Parsed dates are converted to local time.
std::optional<common::DateTime> hrmDateFrom(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    const auto parsed = common::DateTime::tryParse(*text);
    if (!parsed) return std::nullopt;
    return parsed->toLocal();
}

TaskTypeEntity toEntity(const TaskTypeApiDto& dto) { return {dto.id, dto.name.value_or(QString())}; }

TaskOwnerEntity toEntity(const TaskOwnerApiDto& dto) { return {dto.id, dto.name.value_or(QString()), dto.photo}; }

TaskCandidateEntity toEntity(const TaskCandidateApiDto& dto) { return {dto.id, dto.name.value_or(QString())}; }

TaskPriorityEntity toEntity(const TaskPriorityApiDto& dto) { return {dto.id, dto.name.value_or(QString()), dto.color}; }

TaskEntity toEntity(const TaskApiDto& dto) {
    TaskEntity entity;
    entity.id = dto.id;
    entity.title = dto.title.value_or(QString());
    entity.description = dto.description;
    entity.comment = dto.comment;
    entity.status = dto.status.value_or(QString());
    entity.type = mappedRecord(dto.type);
    entity.owner = mappedRecord(dto.owner);
    entity.createdBy = mappedRecord(dto.createdBy);
    entity.candidate = mappedRecord(dto.candidate);
    entity.priority = mappedRecord(dto.priority);
    entity.deadline = hrmDateFrom(dto.deadline);
    entity.completedAt = hrmDateFrom(dto.completedAt);
    entity.remind = dto.remind.value_or(false);
    entity.createdAt = hrmDateFrom(dto.createdAt);
    entity.modifiedAt = hrmDateFrom(dto.modifiedAt);
    return entity;
}

TasksPageEntity toEntity(const TasksPageApiDto& dto) {
    // The page numbers are carried over even when the result list is absent.
    TasksPageEntity page{dto.count.value_or(0), dto.next, dto.previous, {}};
    if (!dto.results) return page;
    page.tasks.reserve(dto.results->size());
    for (const TaskApiDto& task : *dto.results) page.tasks.append(toEntity(task));
    return page;
}

// Keeps the order of the entries. An entry with key 5 and label " Sales " becomes the option "5",
// "Sales".
QList<HrmOptionEntity> toEntity(const DropdownPageApiDto& dto) {
    QList<HrmOptionEntity> options;
    if (!dto.results) return options;
    for (const DropdownApiDto& entry : *dto.results) {
        const QString label = entry.label.value_or(QString()).trimmed();
        // An option with no visible label or no key is skipped, so the result can be shorter than
        // the page received.
        if (label.isEmpty() || entry.key.is_null()) continue;
        // A text key is taken as it is, spaces included; other JSON values are written out in
        // their text form.
        const QString key =
            entry.key.is_string() ? common::toQString(entry.key.get<std::string>()) : common::jsonTextForm(entry.key);
        options.append({key, label});
    }
    return options;
}

}  // namespace hrm_data
