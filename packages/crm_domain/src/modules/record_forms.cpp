// The text forms and hashes of the CRM entities, each from the one list of
// its fields in declaration order (common/record_form.h).
#include <array>

#include "common/record_form.h"
#include "crm_domain/modules/activity/entities/crm_activity_entities.h"
#include "crm_domain/modules/contacts/entities/crm_record_changes.h"
#include "crm_domain/modules/filters/entities/crm_filter_option_entities.h"
#include "crm_domain/modules/lifecycle/entities/crm_lifecycle_entities.h"
#include "crm_domain/modules/meetings/entities/crm_meeting_entities.h"
#include "crm_domain/modules/opportunities/entities/crm_opportunity_change.h"
#include "crm_domain/modules/opportunities/entities/crm_opportunity_entity.h"
#include "crm_domain/modules/tasks/entities/task_board_entities.h"
#include "crm_domain/modules/tasks/entities/task_entity.h"

namespace crm_domain {

using common::record_form::enumText;

// The name is found by the position of the enumerator, as the table holds nothing else to match
// on. The names must therefore stay in the enum's declaration order; an enumerator inserted in the
// middle without its name here would shift the names after it.
QString toString(CrmStageKind kind) {
    static constexpr std::array names{"open", "won", "lost", "converted"};
    return enumText("CrmStageKind", names, kind);
}

// The array takes its length from the list, eight names here, so its declaration alone does not
// reveal a forgotten name.
QString toString(CrmFilterOptionKind kind) {
    static constexpr std::array names{"sources",     "tags",       "products",     "users",
                                      "lostReasons", "industries", "companySizes", "countries"};
    return enumText("CrmFilterOptionKind", names, kind);
}

namespace {
// Two parallel tables, eleven entries each, indexed by the same enum. Position 3 is "closeDate"
// here and "close_date" in the keys below, so an insertion or a reordering has to be made in both
// at the same place.
constexpr std::array kOpportunityFieldNames{"owner",    "source",  "notes",   "closeDate", "reason", "closeComment",
                                            "isTender", "company", "contact", "tags",      "phone"};
// The keys cannot be derived from the names by changing the letter case: the last field is "phone"
// above but "phone_number" here.
constexpr std::array kOpportunityFieldKeys{"owner",   "source",        "notes",       "close_date",
                                           "reason",  "close_comment", "is_tender",   "company",
                                           "contact", "tags",          "phone_number"};
}  // namespace

QString toString(CrmOpportunityField field) { return enumText("CrmOpportunityField", kOpportunityFieldNames, field); }

// Each record type has its own table because the same word sits at different positions: "city" is
// at index 6 for a lead but at index 4 for a company.
QString toString(CrmLeadField field) {
    static constexpr std::array names{"owner",   "status",  "email",   "phone",  "website",  "linkedin",
                                      "city",    "address", "comment", "source", "industry", "size",
                                      "country", "company", "contact", "tags"};
    return enumText("CrmLeadField", names, field);
}

// A contact has both "landline" and "phones", which are separate fields, whereas a lead has a
// single "phone".
QString toString(CrmContactField field) {
    static constexpr std::array names{"responsible", "email",     "landline", "jobTitle",
                                      "linkedin",    "companies", "phones",   "tags"};
    return enumText("CrmContactField", names, field);
}

// Thirteen names, again in the enum's order.
QString toString(CrmCompanyField field) {
    static constexpr std::array names{"responsible", "email",   "website",  "address", "city",   "country", "industry",
                                      "size",        "vatCode", "linkedin", "notes",   "phones", "tags"};
    return enumText("CrmCompanyField", names, field);
}

// The enum value is used directly as the index, so the enumerators have to count up from zero
// without gaps. A value beyond the eleventh entry makes at() throw std::out_of_range instead of
// reading past the table.
QString keyOf(CrmOpportunityField field) { return QLatin1String(kOpportunityFieldKeys.at(size_t(field))); }

// Appearance and position count as well as the id: a stage that was only recoloured or moved has a
// different text from before.
template <class Out>
void fieldsOf(const CrmStageEntity& r, Out& out) {
    out.field("id", r.id);
    out.field("name", r.name);
    out.field("code", r.code);
    out.field("color", r.color);
    out.field("kind", r.kind);
    out.field("probability", r.probability);
    out.field("order", r.order);
    out.field("isDefault", r.isDefault);
}

// The pipeline and stage of a handoff are listed by id only, so the text of one pipeline does not
// pull in another. Its own stages are listed as a whole.
template <class Out>
void fieldsOf(const CrmPipelineEntity& r, Out& out) {
    out.field("id", r.id);
    out.field("name", r.name);
    out.field("code", r.code);
    out.field("color", r.color);
    out.field("order", r.order);
    out.field("isDefault", r.isDefault);
    out.field("isLeadPipeline", r.isLeadPipeline);
    out.field("handoffPipelineId", r.handoffPipelineId);
    out.field("handoffStageId", r.handoffStageId);
    out.field("requiresOutcomeReason", r.requiresOutcomeReason);
    out.field("stages", r.stages);
}

// The pipelines are nested in full, so a change inside one of them also shows in the text of the
// domain that holds it.
template <class Out>
void fieldsOf(const CrmLifecycleDomainEntity& r, Out& out) {
    out.field("id", r.id);
    out.field("key", r.key);
    out.field("label", r.label);
    out.field("recordName", r.recordName);
    out.field("recordNamePlural", r.recordNamePlural);
    out.field("color", r.color);
    out.field("position", r.position);
    out.field("isLead", r.isLead);
    out.field("pipelines", r.pipelines);
}

RECORD_TEXT_AND_HASH(CrmStageEntity)
RECORD_TEXT_AND_HASH(CrmPipelineEntity)
RECORD_TEXT_AND_HASH(CrmLifecycleDomainEntity)

std::optional<CrmPipelineEntity> CrmLifecycleDomainEntity::defaultPipeline() const {
    // The first pipeline marked as default wins, even if a later one is marked too. With none
    // marked, the first in the list stands in, so only a domain without pipelines gives no value.
    // The caller receives a copy, not a reference into the list.
    for (const CrmPipelineEntity& pipeline : pipelines)
        if (pipeline.isDefault) return pipeline;
    // This check has to precede first(), which must not be called on an empty list.
    if (pipelines.isEmpty()) return std::nullopt;
    return pipelines.first();
}

// No email is listed here, unlike the person of a task, which is a separate type with its own
// list.
template <class Out>
void fieldsOf(const CrmOpportunityPersonEntity& r, Out& out) {
    out.field("id", r.id);
    out.field("name", r.name);
    out.field("photoUrl", r.photoUrl);
}

// The stage and the pipeline appear as ids and the contact and company as plain names, so renaming
// a stage leaves the opportunity's text unchanged. The probability is the opportunity's own entry,
// separate from the one listed for a stage.
template <class Out>
void fieldsOf(const CrmOpportunityEntity& r, Out& out) {
    out.field("id", r.id);
    out.field("name", r.name);
    out.field("number", r.number);
    out.field("value", r.value);
    out.field("currency", r.currency);
    out.field("contactName", r.contactName);
    out.field("companyName", r.companyName);
    out.field("leadId", r.leadId);
    out.field("stageId", r.stageId);
    out.field("pipelineId", r.pipelineId);
    out.field("owner", r.owner);
    out.field("probability", r.probability);
    out.field("state", r.state);
    out.field("outcomeKey", r.outcomeKey);
    out.field("stageEnteredAt", r.stageEnteredAt);
    out.field("closeDate", r.closeDate);
    out.field("createdAt", r.createdAt);
    out.field("modifiedAt", r.modifiedAt);
}

// The count is listed as it is held and is not worked out from the opportunities on the page, so
// the two can differ, for instance a count of 40 on a page of 20.
template <class Out>
void fieldsOf(const CrmOpportunitiesPageEntity& r, Out& out) {
    out.field("count", r.count);
    out.field("next", r.next);
    out.field("previous", r.previous);
    out.field("opportunities", r.opportunities);
}

RECORD_TEXT_AND_HASH(CrmOpportunityPersonEntity)
RECORD_TEXT_AND_HASH(CrmOpportunityEntity)
RECORD_TEXT_AND_HASH(CrmOpportunitiesPageEntity)

template <class Out>
void fieldsOf(const TaskTypeEntity& r, Out& out) {
    out.field("id", r.id);
    out.field("name", r.name);
    out.field("iconName", r.iconName);
    out.field("iconColor", r.iconColor);
}

// The label's code and color are part of its value as well, so labels with equal ids and names can
// still differ.
template <class Out>
void fieldsOf(const TaskLabelEntity& r, Out& out) {
    out.field("id", r.id);
    out.field("name", r.name);
    out.field("code", r.code);
    out.field("color", r.color);
}

template <class Out>
void fieldsOf(const TaskPersonEntity& r, Out& out) {
    out.field("id", r.id);
    out.field("name", r.name);
    out.field("email", r.email);
    out.field("photoUrl", r.photoUrl);
}

template <class Out>
void fieldsOf(const TaskLinkEntity& r, Out& out) {
    out.field("id", r.id);
    out.field("name", r.name);
}

// Value and currency are separate entries: the same amount in another currency gives another text.
template <class Out>
void fieldsOf(const TaskOpportunityEntity& r, Out& out) {
    out.field("id", r.id);
    out.field("name", r.name);
    out.field("value", r.value);
    out.field("currency", r.currency);
}

template <class Out>
void fieldsOf(const TaskContactEntity& r, Out& out) {
    out.field("id", r.id);
    out.field("name", r.name);
    out.field("email", r.email);
    out.field("jobTitle", r.jobTitle);
}

template <class Out>
void fieldsOf(const TaskChecklistItemEntity& r, Out& out) {
    out.field("id", r.id);
    out.field("name", r.name);
    out.field("isCompleted", r.isCompleted);
}

// This list has to follow the fields of the task closely, as one added to the entity but not here
// would go unnoticed by the compiler. Tasks differing only in that field would print the same and
// give the same hash, although a comparison of all fields would tell them apart.
template <class Out>
void fieldsOf(const TaskEntity& r, Out& out) {
    out.field("id", r.id);
    out.field("title", r.title);
    out.field("description", r.description);
    out.field("comment", r.comment);
    out.field("completionResult", r.completionResult);
    out.field("startDate", r.startDate);
    out.field("deadline", r.deadline);
    out.field("completedAt", r.completedAt);
    out.field("type", r.type);
    out.field("status", r.status);
    out.field("priority", r.priority);
    out.field("owner", r.owner);
    out.field("createdBy", r.createdBy);
    out.field("modifiedBy", r.modifiedBy);
    out.field("lead", r.lead);
    out.field("opportunity", r.opportunity);
    out.field("contact", r.contact);
    out.field("company", r.company);
    out.field("pipeline", r.pipeline);
    out.field("stage", r.stage);
    out.field("checklist", r.checklist);
    // The two checklist totals are entries of their own, not counted from the checklist here, so
    // tasks with the same items but different totals have different texts.
    out.field("checklistDone", r.checklistDone);
    out.field("checklistTotal", r.checklistTotal);
    out.field("attachmentsCount", r.attachmentsCount);
    out.field("commentsCount", r.commentsCount);
    out.field("isReminder", r.isReminder);
    out.field("createdAt", r.createdAt);
    out.field("modifiedAt", r.modifiedAt);
}

RECORD_TEXT_AND_HASH(TaskTypeEntity)
RECORD_TEXT_AND_HASH(TaskLabelEntity)
RECORD_TEXT_AND_HASH(TaskPersonEntity)
RECORD_TEXT_AND_HASH(TaskLinkEntity)
RECORD_TEXT_AND_HASH(TaskOpportunityEntity)
RECORD_TEXT_AND_HASH(TaskContactEntity)
RECORD_TEXT_AND_HASH(TaskChecklistItemEntity)
RECORD_TEXT_AND_HASH(TaskEntity)

template <class Out>
void fieldsOf(const TasksPageEntity& r, Out& out) {
    out.field("count", r.count);
    out.field("next", r.next);
    out.field("previous", r.previous);
    out.field("tasks", r.tasks);
}

// The key is text, such as "7". Whether more tasks remain is part of the column's value, so a
// column that has just reached its end differs from its earlier state even when its tasks are the
// same.
template <class Out>
void fieldsOf(const TaskBoardColumnEntity& r, Out& out) {
    out.field("key", r.key);
    out.field("label", r.label);
    out.field("code", r.code);
    out.field("color", r.color);
    out.field("tasks", r.tasks);
    out.field("hasMore", r.hasMore);
}

RECORD_TEXT_AND_HASH(TasksPageEntity)
RECORD_TEXT_AND_HASH(TaskBoardColumnEntity)

template <class Out>
void fieldsOf(const CrmActivityPersonEntity& r, Out& out) {
    out.field("id", r.id);
    out.field("name", r.name);
    out.field("photoUrl", r.photoUrl);
}

// The kind goes with the id because an id alone does not say which sort of record is meant:
// opportunity 101 and a lead numbered 101 would otherwise differ only by name.
template <class Out>
void fieldsOf(const CrmActivityRecordEntity& r, Out& out) {
    out.field("kind", r.kind);
    out.field("id", r.id);
    out.field("name", r.name);
}

template <class Out>
void fieldsOf(const CrmActivityEntity& r, Out& out) {
    out.field("id", r.id);
    out.field("category", r.category);
    out.field("type", r.type);
    out.field("action", r.action);
    out.field("channel", r.channel);
    out.field("description", r.description);
    // Listed besides the single description: these are pairs of language code and text, printed in
    // their stored order as {en: Called, ro: A sunat}.
    out.field("descriptions", r.descriptions);
    out.field("comment", r.comment);
    out.field("isSystem", r.isSystem);
    out.field("createdAt", r.createdAt);
    out.field("createdBy", r.createdBy);
    out.field("record", r.record);
}

// Only the next page is listed; this page type's list has neither a count nor a previous page.
template <class Out>
void fieldsOf(const CrmActivityPageEntity& r, Out& out) {
    out.field("next", r.next);
    out.field("activities", r.activities);
}

RECORD_TEXT_AND_HASH(CrmActivityPersonEntity)
RECORD_TEXT_AND_HASH(CrmActivityRecordEntity)
RECORD_TEXT_AND_HASH(CrmActivityEntity)
RECORD_TEXT_AND_HASH(CrmActivityPageEntity)

template <class Out>
void fieldsOf(const CrmMeetingUserEntity& r, Out& out) {
    out.field("id", r.id);
    out.field("name", r.name);
    out.field("email", r.email);
}

// The user is nested as a record of its own, so its fields appear inside the participant's text,
// followed by the response.
template <class Out>
void fieldsOf(const CrmMeetingParticipantEntity& r, Out& out) {
    out.field("user", r.user);
    out.field("response", r.response);
}

// An attendee's name and email are listed directly, and the contact's id is a separate entry that
// prints as a plain number, such as 501.
template <class Out>
void fieldsOf(const CrmMeetingAttendeeEntity& r, Out& out) {
    out.field("name", r.name);
    out.field("email", r.email);
    out.field("photoUrl", r.photoUrl);
    out.field("contactId", r.contactId);
    out.field("response", r.response);
}

// Attendees and participants are two separate lists of different record types. An organizer or
// host that is not set prints as null, while an empty text prints as nothing after its colon.
template <class Out>
void fieldsOf(const CrmMeetingEntity& r, Out& out) {
    out.field("id", r.id);
    out.field("title", r.title);
    out.field("body", r.body);
    out.field("location", r.location);
    out.field("startsAt", r.startsAt);
    out.field("endsAt", r.endsAt);
    out.field("isAllDay", r.isAllDay);
    out.field("status", r.status);
    out.field("onlineMeetingUrl", r.onlineMeetingUrl);
    out.field("attendees", r.attendees);
    out.field("participants", r.participants);
    out.field("organizer", r.organizer);
    out.field("host", r.host);
    out.field("cancelComment", r.cancelComment);
    out.field("canEdit", r.canEdit);
    out.field("canCancel", r.canCancel);
}

template <class Out>
void fieldsOf(const CrmMeetingsPageEntity& r, Out& out) {
    out.field("count", r.count);
    out.field("next", r.next);
    out.field("previous", r.previous);
    out.field("meetings", r.meetings);
}

// The hash has to agree with equality, since a QSet of meetings finds duplicates by hash first and
// then by comparison. A field listed above but ignored by the comparison would let equal meetings
// hash differently.
RECORD_TEXT_AND_HASH(CrmMeetingUserEntity)
RECORD_TEXT_AND_HASH(CrmMeetingParticipantEntity)
RECORD_TEXT_AND_HASH(CrmMeetingAttendeeEntity)
RECORD_TEXT_AND_HASH(CrmMeetingEntity)
RECORD_TEXT_AND_HASH(CrmMeetingsPageEntity)

}  // namespace crm_domain
