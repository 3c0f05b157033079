#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "common/date_time.h"
#include "shared/widgets/chat/chat_row.h"
#include "squad_domain/entities/approvals_entity.h"

Q_DECLARE_METATYPE(squad_domain::ApprovalsEntity)

// The rows of an AI-agent chat as the thread engine makes them: answers,
// reasonings, typing, questions and actions, each a custom chat row whose
// metadata the agent cards later read.
namespace conversation {

enum class AgentRowKind { answer, reasoning, typing, question, action };

struct AgentChatRow {
    // Author "agent", metadata "agent_row" (the kind's name), "agent_text",
    // and "agent_approval" and "agent_answer" when given.
    static shared::ChatRow row(const QString& id, AgentRowKind kind, const common::DateTime& createdAt,
                               const QString& text, const std::optional<squad_domain::ApprovalsEntity>& approval = {},
                               const std::optional<QList<QString>>& answer = {});
    // The kind of an agent row; none for any other row.
    static std::optional<AgentRowKind> kindOf(const shared::ChatRow& row);
    // The answers given to the row's approval ("agent_answer"); none while it is open.
    static std::optional<QList<QString>> answerOf(const shared::ChatRow& row);
    // The approval request the row shows ("agent_approval"), or none.
    static std::optional<squad_domain::ApprovalsEntity> approvalOf(const shared::ChatRow& row);
    // The row's "agent_text"; "" without one.
    static QString textOf(const shared::ChatRow& row);
    // Any text row, and agent answers and typing rows.
    static bool isBubble(const shared::ChatRow& row);
    // Two bubbles of one author, `a` above `b`; false when either is missing.
    static bool joins(const shared::ChatRow* a, const shared::ChatRow* b);
};

QString agentRowKindName(AgentRowKind kind);

}  // namespace conversation
