/*
 * Turns the entities into text and hashes, and converts the two approval enums to and from wire
 * text. Each fieldsOf template walks one record and hands its fields, with their names, to an
 * output object, so the text form and the hash share the same walk. The enum functions index
 * tables by enumerator value, which ties the table order to the enum declarations. The voice
 * session is handled apart because its token must not reach the text form.
 */
#include "common/record_form.h"
#include "squad_domain/entities/agent_entity.h"
#include "squad_domain/entities/agent_run_entity.h"
#include "squad_domain/entities/approvals_entity.h"
#include "squad_domain/entities/card_pause_entity.h"
#include "squad_domain/entities/provider_entity.h"
#include "squad_domain/entities/thread_entities.h"
#include "squad_domain/entities/voice_session_entity.h"

// Every agent-service entity's fields, by name and in declaration order: the
// one list from which its text form and its hash are made.
namespace squad_domain {

using common::record_form::enumText;

namespace {

// Indexed by the value of ApprovalToolType, as is the wire table below: noteCreate is 2 and sits
// third in both. A new enumerator needs an entry at its own position in each.
constexpr std::array kToolNames{"askUserQuestion", "askUser", "noteCreate", "actionRequired"};
constexpr std::array kToolWire{"ask_user_question", "ask_user", "note_create", "action_required"};
// Serves as both the names and the wire text of a severity, so changing an entry changes both.
constexpr std::array kSeverityNames{"low", "medium", "high"};

// The position of the matching text becomes the enum value: "action_required" is found at 3 and
// gives actionRequired. The comparison is exact, so "Medium" or an empty text gives none.
template <class E, size_t N>
std::optional<E> fromWire(const std::array<const char*, N>& texts, const QString& text) {
    for (size_t i = 0; i < N; ++i)
        if (text == QLatin1String(texts[i])) return E(i);
    return std::nullopt;
}

// Shown in place of a credential.
const QString kHidden = QStringLiteral("<hidden>");

}  // namespace

// at() throws std::out_of_range for a value cast from outside the enum, where plain indexing would
// read past the table.
QString wireText(ApprovalToolType type) { return QLatin1String(kToolWire.at(size_t(type))); }
QString wireText(ApprovalSeverityType severity) { return QLatin1String(kSeverityNames.at(size_t(severity))); }
std::optional<ApprovalToolType> approvalToolTypeFromWire(const QString& text) {
    return fromWire<ApprovalToolType>(kToolWire, text);
}
std::optional<ApprovalSeverityType> approvalSeverityTypeFromWire(const QString& text) {
    return fromWire<ApprovalSeverityType>(kSeverityNames, text);
}
QString toString(ApprovalToolType type) { return enumText("ApprovalToolType", kToolNames, type); }
QString toString(ApprovalSeverityType severity) { return enumText("ApprovalSeverityType", kSeverityNames, severity); }

// A member added to the struct also needs a line here: the defaulted operator== picks it up by
// itself, but the text and the hash would leave it out.
template <class Out>
void fieldsOf(const AgentEntity& r, Out& out) {
    out.field("agentId", r.agentId);
    out.field("title", r.title);
    out.field("description", r.description);
    out.field("systemPrompt", r.systemPrompt);
    out.field("avatarUrl", r.avatarUrl);
    out.field("model", r.model);
    out.field("application", r.application);
    out.field("skillCount", r.skillCount);
    out.field("voiceEnabled", r.voiceEnabled);
    out.field("kind", r.kind);
}

template <class Out>
void fieldsOf(const DefaultAgentEntity& r, Out& out) {
    out.field("agent", r.agent);
    out.field("source", r.source);
    out.field("workspaceAgentId", r.workspaceAgentId);
    out.field("personalAgentId", r.personalAgentId);
}

template <class Out>
void fieldsOf(const AiModelEntity& r, Out& out) {
    out.field("modelId", r.modelId);
    out.field("label", r.label);
}

template <class Out>
void fieldsOf(const ProviderEntity& r, Out& out) {
    out.field("providerKey", r.providerKey);
    out.field("label", r.label);
    out.field("defaultValue", r.defaultValue);
    out.field("models", r.models);
}

template <class Out>
void fieldsOf(const AgentRunEntity& r, Out& out) {
    out.field("runId", r.runId);
    out.field("threadId", r.threadId);
}

template <class Out>
void fieldsOf(const ApprovalsEntity& r, Out& out) {
    out.field("approvalId", r.approvalId);
    out.field("threadId", r.threadId);
    out.field("toolName", r.toolName);
    out.field("question", r.question);
    out.field("allowMultiple", r.allowMultiple);
    out.field("options", r.options);
    out.field("actionRequires", r.actionRequires);
    out.field("severity", r.severity);
    out.field("actionDescription", r.actionDescription);
    out.field("confidence", r.confidence);
}

// The hash takes the token; the text form shows it hidden.
template <class Out>
void fieldsOf(const VoiceSessionEntity& r, Out& out) {
    out.field("livekitUrl", r.livekitUrl);
    out.field("token", r.token);
    out.field("room", r.room);
    out.field("runId", r.runId);
}

template <class Out>
void fieldsOf(const CardPauseEntity& r, Out& out) {
    out.field("isPaused", r.isPaused);
    out.field("source", r.source);
    out.field("pausedBySsoId", r.pausedBySsoId);
    out.field("reason", r.reason);
    out.field("pausedAt", r.pausedAt);
    out.field("hasAgent", r.hasAgent);
}

template <class Out>
void fieldsOf(const ThreadEntity& r, Out& out) {
    out.field("threadId", r.threadId);
    out.field("agentId", r.agentId);
    out.field("agentName", r.agentName);
    out.field("title", r.title);
    out.field("lastActivity", r.lastActivity);
    out.field("messages", r.messages);
}

// VoiceSessionEntity is absent from this list because its text form has to be made from an altered
// record.
RECORD_TEXT_AND_HASH(AgentEntity)
RECORD_TEXT_AND_HASH(DefaultAgentEntity)
RECORD_TEXT_AND_HASH(AiModelEntity)
RECORD_TEXT_AND_HASH(ProviderEntity)
RECORD_TEXT_AND_HASH(AgentRunEntity)
RECORD_TEXT_AND_HASH(ApprovalsEntity)
RECORD_TEXT_AND_HASH(CardPauseEntity)
RECORD_TEXT_AND_HASH(ThreadEntity)

QString VoiceSessionEntity::toString() const {
    // The token is replaced in a copy, so the record itself keeps the real one for joining the
    // room.
    VoiceSessionEntity shown = *this;
    shown.token = kHidden;
    return common::record_form::recordText("VoiceSessionEntity", shown);
}
// Hashes the record itself, not a masked copy, so the token counts here as it does in operator==.
size_t qHash(const VoiceSessionEntity& record, size_t seed) { return common::record_form::recordHash(record, seed); }

}  // namespace squad_domain
