// The text forms and hashes of the recruiting task records, each from the one
// list of its fields in declaration order (common/record_form.h), and the
// small rules of the candidate and option records.
#include <array>

#include "common/record_form.h"
#include "hrm_domain/entities/hrm_candidate_entity.h"
#include "hrm_domain/entities/hrm_option_entity.h"
#include "hrm_domain/entities/tasks_page_entity.h"

namespace hrm_domain {

QString toString(HrmOptionKind kind) {
    // The names stand in the order of the enumerators, so priorities, with the value 2, finds the
    // third name. A new enumerator needs its name at the same position.
    static constexpr std::array names{"users", "taskTypes", "priorities", "refusalReasons"};
    return common::record_form::enumText("HrmOptionKind", names, kind);
}

std::optional<qint64> HrmOptionEntity::intId() const {
    bool ok = false;
    // Base 10 is fixed, so "0x1F" is refused instead of being read as 31. A failed read returns 0,
    // which only ok tells apart from the key "0"; numbers beyond the qint64 range fail too.
    const qint64 value = key.toLongLong(&ok, 10);
    if (!ok) return std::nullopt;
    return value;
}

std::optional<HrmLabelEntity> HrmApplicationEntity::nextStage() const {
    if (!currentStageId) return std::nullopt;
    for (qsizetype i = 0; i < stages.size(); ++i) {
        // The first match decides: with ids 11, 11, 13 and current stage 11, the answer is the
        // second 11, not 13.
        if (stages[i].id != *currentStageId) continue;
        if (i + 1 < stages.size()) return stages[i + 1];
        return std::nullopt;
    }
    return std::nullopt;
}

// A field left out of a fieldsOf list would be missing from the text while the defaulted
// operator== still compared it, so a new member belongs here too.
template <class Out>
void fieldsOf(const TaskTypeEntity& r, Out& out) {
    out.field("id", r.id);
    out.field("name", r.name);
}

template <class Out>
void fieldsOf(const TaskOwnerEntity& r, Out& out) {
    out.field("id", r.id);
    out.field("name", r.name);
    out.field("photo", r.photo);
}

template <class Out>
void fieldsOf(const TaskCandidateEntity& r, Out& out) {
    out.field("id", r.id);
    out.field("name", r.name);
}

template <class Out>
void fieldsOf(const TaskPriorityEntity& r, Out& out) {
    out.field("id", r.id);
    out.field("name", r.name);
    out.field("color", r.color);
}

template <class Out>
void fieldsOf(const TaskEntity& r, Out& out) {
    out.field("id", r.id);
    out.field("title", r.title);
    out.field("description", r.description);
    out.field("comment", r.comment);
    out.field("status", r.status);
    out.field("type", r.type);
    out.field("owner", r.owner);
    out.field("createdBy", r.createdBy);
    out.field("candidate", r.candidate);
    out.field("priority", r.priority);
    out.field("deadline", r.deadline);
    out.field("completedAt", r.completedAt);
    out.field("remind", r.remind);
    out.field("createdAt", r.createdAt);
    out.field("modifiedAt", r.modifiedAt);
}

template <class Out>
void fieldsOf(const TasksPageEntity& r, Out& out) {
    out.field("count", r.count);
    out.field("next", r.next);
    out.field("previous", r.previous);
    out.field("tasks", r.tasks);
}

// Each line supplies the toString and qHash that the headers declare for that record, so a new
// record needs both a fieldsOf overload and a line here.
RECORD_TEXT_AND_HASH(TaskTypeEntity)
RECORD_TEXT_AND_HASH(TaskOwnerEntity)
RECORD_TEXT_AND_HASH(TaskCandidateEntity)
RECORD_TEXT_AND_HASH(TaskPriorityEntity)
RECORD_TEXT_AND_HASH(TaskEntity)
RECORD_TEXT_AND_HASH(TasksPageEntity)

}  // namespace hrm_domain
