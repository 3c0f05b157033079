#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "common/date_time.h"
#include "conversation/widgets/meeting_notes_card_widget.h"
#include "shared/widgets/chat/chat_row.h"
#include "squad_domain/entities/approvals_entity.h"

Q_DECLARE_METATYPE(squad_domain::ApprovalsEntity)

// The custom chat rows of the chat screen's own cards: meeting notes and
// the AI agent's rows. The builders fix what the card later reads.
namespace conversation {

enum class AgentRowKind { typing, reasoning, answer, question, action };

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
};

QString agentRowKindName(AgentRowKind kind);

}  // namespace conversation
