/*
 * Packs an agent row's data into the metadata of a custom ChatRow and reads it back. The writer
 * and the readers share plain string keys, so a key changed on one side alone loses its value
 * without an error. The kind travels as a name from one table, used in both directions. The bubble
 * checks build on the kind read back to decide whether two rows belong together.
 */
#include "conversation/agent/agent_chat_row.h"

#include <array>

namespace conversation {

using shared::ChatRow;

namespace {
constexpr std::array<std::pair<AgentRowKind, const char*>, 5> kAgentKinds{{{AgentRowKind::answer, "answer"},
                                                                           {AgentRowKind::reasoning, "reasoning"},
                                                                           {AgentRowKind::typing, "typing"},
                                                                           {AgentRowKind::question, "question"},
                                                                           {AgentRowKind::action, "action"}}};
}  // namespace

QString agentRowKindName(AgentRowKind kind) {
    for (const auto& [k, name] : kAgentKinds)
        if (k == kind) return QString::fromLatin1(name);
    return {};
}

ChatRow AgentChatRow::row(const QString& id, AgentRowKind kind, const common::DateTime& createdAt, const QString& text,
                          const std::optional<squad_domain::ApprovalsEntity>& approval,
                          const std::optional<QList<QString>>& answer) {
    shared::ChatRowMetadata metadata{{QStringLiteral("agent_row"), agentRowKindName(kind)},
                                     {QStringLiteral("agent_text"), text}};
    if (approval) metadata.insert(QStringLiteral("agent_approval"), QVariant::fromValue(*approval));
    // Without an answer the key is left out, while an empty list is stored: answerOf can so tell a
    // question still open from one answered with unknown words.
    if (answer) metadata.insert(QStringLiteral("agent_answer"), QVariant::fromValue(*answer));
    return ChatRow::customRow(id, QStringLiteral("agent"), createdAt, std::move(metadata));
}

std::optional<AgentRowKind> AgentChatRow::kindOf(const ChatRow& row) {
    if (row.kind != shared::ChatRowKind::custom) return std::nullopt;
    const QVariant value = row.meta(QStringLiteral("agent_row"));
    // The type is checked before toString, which would also turn a number into text.
    if (value.typeId() != QMetaType::QString) return std::nullopt;
    const QString name = value.toString();
    for (const auto& [kind, text] : kAgentKinds)
        if (name == QLatin1String(text)) return kind;
    return std::nullopt;
}

std::optional<QList<QString>> AgentChatRow::answerOf(const ChatRow& row) {
    const QVariant value = row.meta(QStringLiteral("agent_answer"));
    if (!value.isValid()) return std::nullopt;
    if (value.canConvert<QList<QString>>()) return value.value<QList<QString>>();
    return std::nullopt;
}

std::optional<squad_domain::ApprovalsEntity> AgentChatRow::approvalOf(const ChatRow& row) {
    const QVariant value = row.meta(QStringLiteral("agent_approval"));
    if (!value.canConvert<squad_domain::ApprovalsEntity>()) return std::nullopt;
    return value.value<squad_domain::ApprovalsEntity>();
}

QString AgentChatRow::textOf(const ChatRow& row) { return row.meta(QStringLiteral("agent_text")).toString(); }

// Plain text rows count along with the agent's answer and typing rows; reasoning, question and
// action rows do not.
bool AgentChatRow::isBubble(const ChatRow& row) {
    if (row.kind == shared::ChatRowKind::text) return true;
    const auto kind = kindOf(row);
    return kind == AgentRowKind::answer || kind == AgentRowKind::typing;
}

// A null pointer, such as a missing neighbour, joins nothing.
bool AgentChatRow::joins(const ChatRow* a, const ChatRow* b) {
    if (!a || !b) return false;
    return isBubble(*a) && isBubble(*b) && a->authorId == b->authorId;
}

}  // namespace conversation
