#pragma once

#include <functional>
#include <optional>

#include <QImage>

#include <QList>
#include <QString>

#include "common/date_time.h"
#include "conversation/agent/agent_action_answer.h"
#include "conversation/agent/agent_chat_row.h"
#include "conversation_screens/widgets/agent_rows.h"
#include "conversation_screens/widgets/meeting_notes_card_widget.h"
#include "shared/widgets/chat/chat_row.h"

// The painted views of the AI agent's rows in the chat screen.
namespace conversation {

class ChatCardStates;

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

}  // namespace conversation
