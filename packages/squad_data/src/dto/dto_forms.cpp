/*
 * Lists the fields of each agent-service record once, as fieldsOf overloads that hand name and
 * value pairs to whatever output they are given. The record helpers call them with one output for
 * the text form and another for the hash, so both cover the same fields in the same order. A macro
 * line per record then defines its functions, while the voice session has its own so that its
 * token stays out of the text. A new record needs both an overload and a definition at the end.
 */
#include "common/record_form.h"
#include "squad_data/dto/agent_dtos.h"
#include "squad_data/dto/approval_dtos.h"
#include "squad_data/dto/card_pause_dtos.h"
#include "squad_data/dto/provider_dtos.h"
#include "squad_data/dto/voice_session_dtos.h"

// Every agent-service wire record's fields, by name and in declaration
// order: the one list from which its text form and its hash are made.
namespace squad_data {

// The output is a template parameter, so one overload serves the text and the hash alike. The
// names passed are those of the C++ members, not the wire keys: providerKey here is key in the
// JSON.
template <class Out>
void fieldsOf(const ProviderApiDto& r, Out& out) {
    out.field("providerKey", r.providerKey);
    out.field("label", r.label);
    out.field("requiresKey", r.requiresKey);
    out.field("defaultValue", r.defaultValue);
}

template <class Out>
void fieldsOf(const ResponseProviderApiDto& r, Out& out) {
    // The elements are records themselves, so their own text form and hash are needed as well;
    // that holds for each field whose type is another record in this list.
    out.field("results", r.results);
}

template <class Out>
void fieldsOf(const AiModelApiDto& r, Out& out) {
    out.field("modelId", r.modelId);
    out.field("label", r.label);
}

template <class Out>
void fieldsOf(const ResponseAiModelApiDto& r, Out& out) {
    out.field("results", r.results);
}

template <class Out>
void fieldsOf(const VoiceSettingsApiDto& r, Out& out) {
    out.field("enabled", r.enabled);
    out.field("autoplay", r.autoplay);
    out.field("inputEnabled", r.inputEnabled);
}

template <class Out>
void fieldsOf(const AgentSettingsApiDto& r, Out& out) {
    out.field("voice", r.voice);
}

template <class Out>
void fieldsOf(const AgentApiDto& r, Out& out) {
    // A field added to the record must be added here too. Otherwise it is absent from the text,
    // and two agents that differ in that field alone hash the same.
    out.field("agentId", r.agentId);
    out.field("title", r.title);
    out.field("description", r.description);
    out.field("systemPrompt", r.systemPrompt);
    out.field("avatarUrl", r.avatarUrl);
    out.field("model", r.model);
    out.field("application", r.application);
    out.field("skillCount", r.skillCount);
    out.field("settings", r.settings);
    out.field("kind", r.kind);
}

template <class Out>
void fieldsOf(const DefaultAgentApiDto& r, Out& out) {
    out.field("agent", r.agent);
    out.field("source", r.source);
    out.field("workspaceAgentId", r.workspaceAgentId);
    out.field("personalAgentId", r.personalAgentId);
}

template <class Out>
void fieldsOf(const SelfAssessmentApiDto& r, Out& out) {
    out.field("confidence", r.confidence);
}

template <class Out>
void fieldsOf(const ApprovalsOptionsApiDto& r, Out& out) {
    out.field("question", r.question);
    out.field("allowMultiple", r.allowMultiple);
    out.field("options", r.options);
}

template <class Out>
void fieldsOf(const ApprovalRequestValueApiDto& r, Out& out) {
    out.field("type", r.type);
    out.field("preview", r.preview);
    out.field("actionRequires", r.actionRequires);
    out.field("severity", r.severity);
    out.field("actionDescription", r.actionDescription);
    out.field("selfAssessment", r.selfAssessment);
}

template <class Out>
void fieldsOf(const ApprovalRequestApiDto& r, Out& out) {
    // The identifying fields and the nested value all take part, so two requests for the same tool
    // with different approval ids feed different input to the hash.
    out.field("approvalId", r.approvalId);
    out.field("tool", r.tool);
    out.field("value", r.value);
    out.field("threadId", r.threadId);
    out.field("runId", r.runId);
}

// The hash takes the token; the text form shows it hidden.
template <class Out>
void fieldsOf(const VoiceSessionApiDto& r, Out& out) {
    out.field("livekitUrl", r.livekitUrl);
    out.field("token", r.token);
    out.field("room", r.room);
    out.field("runId", r.runId);
}

template <class Out>
void fieldsOf(const CardPauseApiDto& r, Out& out) {
    out.field("paused", r.paused);
    out.field("source", r.source);
    out.field("pausedBySsoId", r.pausedBySsoId);
    out.field("reason", r.reason);
    out.field("pausedAt", r.pausedAt);
    out.field("hasAgent", r.hasAgent);
}

// VoiceSessionApiDto is missing from these lines on purpose: its two functions are written out
// below, and a macro line for it would define them twice.
RECORD_TEXT_AND_HASH(ProviderApiDto)
RECORD_TEXT_AND_HASH(ResponseProviderApiDto)
RECORD_TEXT_AND_HASH(AiModelApiDto)
RECORD_TEXT_AND_HASH(ResponseAiModelApiDto)
RECORD_TEXT_AND_HASH(VoiceSettingsApiDto)
RECORD_TEXT_AND_HASH(AgentSettingsApiDto)
RECORD_TEXT_AND_HASH(AgentApiDto)
RECORD_TEXT_AND_HASH(DefaultAgentApiDto)
RECORD_TEXT_AND_HASH(SelfAssessmentApiDto)
RECORD_TEXT_AND_HASH(ApprovalsOptionsApiDto)
RECORD_TEXT_AND_HASH(ApprovalRequestValueApiDto)
RECORD_TEXT_AND_HASH(ApprovalRequestApiDto)
RECORD_TEXT_AND_HASH(CardPauseApiDto)

QString VoiceSessionApiDto::toString() const {
    // The mask goes on a copy, so the record keeps its real token for opening the session. Every
    // way to the text should pass here, since fieldsOf itself hands out the token as it is.
    VoiceSessionApiDto shown = *this;
    shown.token = QStringLiteral("<hidden>");
    return common::record_form::recordText("VoiceSessionApiDto", shown);
}
// Works on the record itself, not the masked copy, so sessions that differ in the token alone
// still feed different input to the hash.
size_t qHash(const VoiceSessionApiDto& record, size_t seed) { return common::record_form::recordHash(record, seed); }

}  // namespace squad_data
