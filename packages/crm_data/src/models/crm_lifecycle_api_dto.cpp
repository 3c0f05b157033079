/*
 * Turns the service's lifecycle domains into entities, each with its pipelines and their stages
 * nested inside. Conversion goes down the tree: a domain converts its pipelines, a pipeline its
 * stages, and each level sorts its children by their order once the list is full. Missing names
 * fall back to codes or keys. The fieldsOf templates further down tie the members to their wire
 * keys.
 */
#include "crm_data/models/crm_lifecycle_api_dto.h"

#include <algorithm>

#include "crm_data/crm_values.h"
#include "record_reader.h"

namespace crm_data {

using common::Json;
using namespace crm_domain;

namespace {

// A colour of the answer; none when missing or empty (blanks stay).
std::optional<QString> colourOf(const std::optional<QString>& color) {
    if (!color || color->isEmpty()) return std::nullopt;
    return color;
}

// An empty optional equals none of the texts, so a missing kind ends as open, and so does an
// unknown one. The comparison minds the case: "WON" gives won, while "won" gives open.
CrmStageKind stageKindOf(const std::optional<QString>& kind) {
    if (kind == QLatin1String("WON")) return CrmStageKind::won;
    if (kind == QLatin1String("LOST")) return CrmStageKind::lost;
    if (kind == QLatin1String("CONVERTED")) return CrmStageKind::converted;
    return CrmStageKind::open;
}

}  // namespace

// The values go in by position, so their order has to match that of the entity's members. The code
// stands in for a missing name: no name with code "NEW" shows "NEW". An empty name is kept as it
// is.
CrmStageEntity CrmStageApiDto::toEntity() const {
    return {id,
            name.value_or(code.value_or(QString())),
            code.value_or(QString()),
            colourOf(color),
            stageKindOf(kind),
            decimalOf(probability),
            decimalOf(order),
            isDefault.value_or(false)};
}

CrmPipelineEntity CrmPipelineApiDto::toEntity() const {
    // The stage list starts empty and is filled below. The handoff values are passed on without a
    // default, so their absence stays visible in the entity.
    CrmPipelineEntity e{id,
                        name.value_or(code.value_or(QString())),
                        code.value_or(QString()),
                        colourOf(color),
                        decimalOf(order),
                        isDefault.value_or(false),
                        isLeadPipeline.value_or(false),
                        handoffPipeline,
                        handoffStage,
                        requiresOutcomeReason.value_or(false),
                        {}};
    if (stages) {
        e.stages.reserve(stages->size());
        for (const CrmStageApiDto& stage : *stages) e.stages.append(stage.toEntity());
    }
    // The sort is stable, so stages of equal order stay as the service sent them: orders 2, 1, 1
    // become the two 1s in their received sequence, then the 2.
    std::stable_sort(e.stages.begin(), e.stages.end(),
                     [](const CrmStageEntity& a, const CrmStageEntity& b) { return a.order < b.order; });
    return e;
}

CrmLifecycleDomainEntity CrmLifecycleDomainApiDto::toEntity() const {
    // The label, or else the key, also serves for missing record names. With the key "sales" and
    // nothing else, the label and both record names read "sales".
    const QString labelText = label.value_or(key.value_or(QString()));
    CrmLifecycleDomainEntity e{id,
                               key.value_or(QString()),
                               labelText,
                               recordName.value_or(labelText),
                               recordNamePlural.value_or(labelText),
                               colourOf(color),
                               position.value_or(0),
                               false,
                               {}};
    // One engagement type of the system kind "LEAD" is enough to mark the domain as a lead domain.
    // A missing or empty list leaves the false set above. The match is exact in case, and a type
    // without a kind never matches.
    if (engagementTypes)
        e.isLead = std::any_of(engagementTypes->begin(), engagementTypes->end(),
                               [](const CrmEngagementTypeApiDto& t) { return t.systemKind == QLatin1String("LEAD"); });
    if (pipelines) {
        e.pipelines.reserve(pipelines->size());
        for (const CrmPipelineApiDto& pipeline : *pipelines) e.pipelines.append(pipeline.toEntity());
    }
    // Same rule as for the stages: by order, with ties left in received sequence.
    std::stable_sort(e.pipelines.begin(), e.pipelines.end(),
                     [](const CrmPipelineEntity& a, const CrmPipelineEntity& b) { return a.order < b.order; });
    return e;
}

template <class Out>
void fieldsOf(const CrmStageApiDto& r, Out& out) {
    out.field("id", "id", r.id);
    out.field("name", "name", r.name);
    out.field("code", "code", r.code);
    out.field("color", "color", r.color);
    out.field("kind", "kind", r.kind);
    out.field("probability", "probability", r.probability);
    out.field("order", "order", r.order);
    out.field("isDefault", "is_default", r.isDefault);
}

template <class Out>
void fieldsOf(const CrmPipelineApiDto& r, Out& out) {
    out.field("id", "id", r.id);
    out.field("name", "name", r.name);
    out.field("code", "code", r.code);
    out.field("color", "color", r.color);
    out.field("order", "order", r.order);
    out.field("isDefault", "is_default", r.isDefault);
    out.field("isLeadPipeline", "is_lead_pipeline", r.isLeadPipeline);
    out.field("handoffPipeline", "handoff_pipeline", r.handoffPipeline);
    out.field("handoffStage", "handoff_stage", r.handoffStage);
    out.field("requiresOutcomeReason", "requires_outcome_reason", r.requiresOutcomeReason);
    out.field("stages", "stages", r.stages);
}

// The system kind is all that is read of an engagement type; the isLead test above rests on it.
template <class Out>
void fieldsOf(const CrmEngagementTypeApiDto& r, Out& out) {
    out.field("systemKind", "system_kind", r.systemKind);
}

template <class Out>
void fieldsOf(const CrmLifecycleDomainApiDto& r, Out& out) {
    out.field("id", "id", r.id);
    out.field("key", "key", r.key);
    out.field("label", "label", r.label);
    out.field("recordName", "record_name", r.recordName);
    out.field("recordNamePlural", "record_name_plural", r.recordNamePlural);
    out.field("enabled", "enabled", r.enabled);
    out.field("position", "position", r.position);
    out.field("color", "color", r.color);
    out.field("pipelines", "pipelines", r.pipelines);
    out.field("engagementTypes", "engagement_types", r.engagementTypes);
}

CRM_WIRE_RECORD(CrmStageApiDto, "stage")
CRM_WIRE_RECORD(CrmPipelineApiDto, "pipeline")
CRM_WIRE_RECORD(CrmEngagementTypeApiDto, "engagement type")
CRM_WIRE_RECORD(CrmLifecycleDomainApiDto, "lifecycle domain")

}  // namespace crm_data
