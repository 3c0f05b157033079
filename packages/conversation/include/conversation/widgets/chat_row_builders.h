#pragma once

#include <functional>
#include <optional>

#include <QImage>

#include <QList>
#include <QString>

#include "common/date_time.h"
#include "conversation/agent/agent_action_answer.h"
#include "conversation/widgets/agent_rows.h"
#include "conversation/widgets/meeting_notes_card_widget.h"
#include "shared/widgets/chat/chat_row.h"
#include "squad_domain/entities/approvals_entity.h"

Q_DECLARE_METATYPE(squad_domain::ApprovalsEntity)

// The custom chat rows of the chat screen's own cards: meeting notes and
// the AI agent's rows. The builders fix what the card later reads.
namespace conversation {

enum class AgentRowKind { answer, reasoning, typing, question, action };

class ChatCardStates;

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

// What the views of agent rows need from the screen that shows them.
struct AgentRowContext {
    bool embedded = false;  // the desktop layout
    AgentFace face;
    bool enabled = true;  // no run is working
    const shared::ChatRow* previous = nullptr;
    const shared::ChatRow* next = nullptr;
    ChatCardStates* states = nullptr;  // open reasonings, picked options and the face's photo; required
    std::function<void(const QString& rowId, const QList<QString>& answers)> answerQuestion;
    std::function<void(const QString& rowId, AgentActionAnswer answer)> answerAction;
    std::function<void()> focusComposer;
};

namespace cards {
class PaintedCard;
}

// The view of an agent row by its kind; none for any other row and for a
// question or action without its approval.
std::optional<shared::ChatElement> agentRowElement(const shared::ChatRow& row, const AgentRowContext& context,
                                                   qreal width);
// The card of a reasoning, question or action row, with its named tap places; none for other rows.
std::optional<cards::PaintedCard> agentRowCard(const shared::ChatRow& row, const AgentRowContext& context, qreal width);

QString agentRowKindName(AgentRowKind kind);

}  // namespace conversation
