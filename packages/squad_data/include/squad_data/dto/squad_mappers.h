#pragma once

#include <optional>

#include "squad_data/dto/agent_dtos.h"
#include "squad_data/dto/approval_dtos.h"
#include "squad_data/dto/card_pause_dtos.h"
#include "squad_data/dto/provider_dtos.h"
#include "squad_data/dto/voice_session_dtos.h"
#include "squad_data/local/squad_boxes.h"
#include "squad_domain/entities/agent_entity.h"
#include "squad_domain/entities/approvals_entity.h"
#include "squad_domain/entities/card_pause_entity.h"
#include "squad_domain/entities/provider_entity.h"
#include "squad_domain/entities/thread_entities.h"
#include "squad_domain/entities/voice_session_entity.h"

// From wire record to stored record, and from either to entity.
namespace squad_data {

// New records (id 0); `requiresKey` is not stored; the models stay empty.
ProviderBox toBox(const ProviderApiDto& dto);
AiModelBox toBox(const AiModelApiDto& dto);
// In answer order.
QList<AiModelBox> toBoxList(const ResponseAiModelApiDto& dto);
squad_domain::ProviderEntity toEntity(const ProviderBox& box);

// Absent stays absent; the voice flag is "settings.voice.enabled", false
// without settings or voice.
AgentBox toBox(const AgentApiDto& dto);
// Absent id, title and model become the empty text, an absent skill count 0
// and an absent voice flag false.
squad_domain::AgentEntity toEntity(const AgentBox& box);
// None when the answer names no agent.
std::optional<squad_domain::DefaultAgentEntity> toEntity(const DefaultAgentApiDto& dto);

// The tool's wire text is "value.type" when there is one, else "tool"; texts
// that name no value, and severities that name none, give none.
squad_domain::ApprovalsEntity toEntity(const ApprovalRequestApiDto& dto);

squad_domain::VoiceSessionEntity toEntity(const VoiceSessionApiDto& dto);

// "paused_at" in local time when it reads as ISO-8601, else none.
squad_domain::CardPauseEntity toEntity(const CardPauseApiDto& dto);

squad_domain::ThreadEntity toEntity(const ThreadBox& box);

}  // namespace squad_data
