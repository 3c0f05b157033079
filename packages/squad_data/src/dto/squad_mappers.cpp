/*
 * Converts between the three shapes of the squad data: wire records, boxes for the local store and
 * entities for the domain. Providers, models and agents go from wire to box to entity, while
 * approvals, voice sessions and card pauses skip the box because they are not stored. Defaults for
 * missing values are mostly settled in the last step, towards the entity.
 */
#include "squad_data/dto/squad_mappers.h"

#include "common/date_time.h"

namespace squad_data {

using namespace squad_domain;

ProviderBox toBox(const ProviderApiDto& dto) {
    // Neither requiresKey nor the models are carried over: the box has no property for the first,
    // and the second are linked by a separate sync.
    ProviderBox box;
    box.providerKey = dto.providerKey;
    box.label = dto.label;
    box.defaultValue = dto.defaultValue;
    return box;
}

// The leading 0 is the record id, left for the store to assign on put.
AiModelBox toBox(const AiModelApiDto& dto) { return {0, dto.modelId, dto.label}; }

QList<AiModelBox> toBoxList(const ResponseAiModelApiDto& dto) {
    QList<AiModelBox> out;
    out.reserve(dto.results.size());
    for (const AiModelApiDto& model : dto.results) out << toBox(model);
    return out;
}

ProviderEntity toEntity(const ProviderBox& box) {
    ProviderEntity entity{box.providerKey, box.label, box.defaultValue, {}};
    for (const AiModelBox& model : box.models.targets()) entity.models << AiModelEntity{model.modelId, model.label};
    return entity;
}

AgentBox toBox(const AgentApiDto& dto) {
    AgentBox box;
    box.agentId = dto.agentId;
    box.title = dto.title;
    box.description = dto.description;
    box.systemPrompt = dto.systemPrompt;
    box.avatarUrl = dto.avatarUrl;
    box.model = dto.model;
    box.application = dto.application;
    box.skillCount = dto.skillCount;
    // The whole chain must be present, so an agent without settings or without voice is stored as
    // false, not as unknown.
    box.voiceEnabled = dto.settings && dto.settings->voice && dto.settings->voice->enabled;
    box.kind = dto.kind;
    return box;
}

AgentEntity toEntity(const AgentBox& box) {
    // An older or partial box may lack any of these, so the entity's plain fields fall back to
    // empty text, 0 or false, while its optional fields pass none through.
    return {box.agentId.value_or(QString()),
            box.title.value_or(QString()),
            box.description,
            box.systemPrompt,
            box.avatarUrl,
            box.model.value_or(QString()),
            box.application,
            box.skillCount.value_or(0),
            box.voiceEnabled.value_or(false),
            box.kind};
}

std::optional<DefaultAgentEntity> toEntity(const DefaultAgentApiDto& dto) {
    if (!dto.agent) return std::nullopt;
    // Passing through the box gives the default agent the same fallbacks as one read from the
    // store.
    return DefaultAgentEntity{toEntity(toBox(*dto.agent)), dto.source, dto.workspaceAgentId, dto.personalAgentId};
}

ApprovalsEntity toEntity(const ApprovalRequestApiDto& dto) {
    const auto& value = dto.value;
    const std::optional<ApprovalsOptionsApiDto> preview = value ? value->preview : std::nullopt;
    ApprovalsEntity entity;
    entity.approvalId = dto.approvalId;
    entity.threadId = dto.threadId;
    // The type inside the value wins over the outer tool: with type "a" and tool "b" the name
    // comes from "a", and "b" counts only when the value or its type is missing.
    const std::optional<QString> tool = value && value->type ? value->type : dto.tool;
    if (tool) entity.toolName = approvalToolTypeFromWire(*tool);
    if (preview) {
        entity.question = preview->question;
        entity.allowMultiple = preview->allowMultiple;
        entity.options = preview->options;
    }
    if (value) {
        entity.actionRequires = value->actionRequires;
        if (value->severity) entity.severity = approvalSeverityTypeFromWire(*value->severity);
        entity.actionDescription = value->actionDescription;
        // An assessment without a number gives 0, while no assessment at all leaves the entity's
        // own initial confidence.
        if (value->selfAssessment) entity.confidence = value->selfAssessment->confidence.value_or(0);
    }
    return entity;
}

VoiceSessionEntity toEntity(const VoiceSessionApiDto& dto) { return {dto.livekitUrl, dto.token, dto.room, dto.runId}; }

CardPauseEntity toEntity(const CardPauseApiDto& dto) {
    CardPauseEntity entity;
    entity.isPaused = dto.paused.value_or(false);
    entity.source = dto.source.value_or(QString());
    entity.pausedBySsoId = dto.pausedBySsoId.value_or(QString());
    entity.reason = dto.reason.value_or(QString());
    if (dto.pausedAt) {
        // Text that does not parse as a date leaves pausedAt unset instead of failing the whole
        // pause state.
        if (const auto parsed = common::DateTime::tryParse(*dto.pausedAt)) entity.pausedAt = parsed->toLocal();
    }
    entity.hasAgent = dto.hasAgent.value_or(false);
    return entity;
}

ThreadEntity toEntity(const ThreadBox& box) {
    return {box.threadId, box.agentId, box.agentName, box.title, box.lastActivity, box.messages};
}

}  // namespace squad_data
