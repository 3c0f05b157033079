/*
 * Turns a chat row into what the list paints, choosing the builder by the row's agent kind.
 * Answers and typing rows become elements directly, while reasoning, questions and actions are
 * built as cards first and then converted. An empty result means the row has no agent kind, or is
 * a question or action without an approval. What the user has opened or selected is kept in the
 * context's ChatCardStates under the row's id, so a card can be rebuilt at any time. Card
 * callbacks hold that object by plain pointer, so it must outlive them.
 */
#include "conversation_screens/widgets/chat_row_builders.h"

#include "conversation_screens/widgets/agent_cards.h"
#include "conversation_screens/widgets/system_event_widget.h"
#include "painted_card.h"

namespace conversation {

using shared::ChatRow;

namespace {
// What the question and the action card take alike from their row and the screen.
template <typename Inputs>
void fillAgentCard(Inputs& in, const ChatRow& row, const squad_domain::ApprovalsEntity& approval,
                   const AgentRowContext& context) {
    in.face = context.face;
    const QString url = context.face.avatarUrl.value_or(QString()).trimmed();
    // The photo is requested only for an address that isn't blank; otherwise in.photo keeps its
    // default and the states object isn't touched.
    if (!url.isEmpty()) in.photo = context.states->photo(url, row.id);
    in.text = AgentChatRow::textOf(row);
    in.approval = approval;
    in.answers = AgentChatRow::answerOf(row);
    in.accent = agentGradient(context.face.name).end;
    in.enabled = context.enabled;
}

}  // namespace

std::optional<shared::ChatElement> agentRowElement(const ChatRow& row, const AgentRowContext& context, qreal width) {
    const auto kind = AgentChatRow::kindOf(row);
    if (!kind) return std::nullopt;
    const QString text = AgentChatRow::textOf(row);
    switch (*kind) {
        case AgentRowKind::answer:
            // The upper row goes first in joins, so the same test is used once towards the
            // previous row and once towards the next.
            return AgentAnswerBubbleWidget::element(text, row.createdAt, context.embedded,
                                                    AgentChatRow::joins(context.previous, &row),
                                                    AgentChatRow::joins(&row, context.next), width);
        case AgentRowKind::typing:
            return AgentTypingRowWidget::element(text, context.embedded, AgentChatRow::joins(context.previous, &row),
                                                 width);
        default: break;
    }
    if (auto card = agentRowCard(row, context, width)) return card->element();
    return std::nullopt;
}

std::optional<cards::PaintedCard> agentRowCard(const ChatRow& row, const AgentRowContext& context, qreal width) {
    const auto kind = AgentChatRow::kindOf(row);
    if (!kind) return std::nullopt;
    const bool joinsPrevious = AgentChatRow::joins(context.previous, &row);
    const QString text = AgentChatRow::textOf(row);
    ChatCardStates* states = context.states;
    // Copied because the callbacks below can run long after the row reference has gone.
    const QString id = row.id;
    switch (*kind) {
        // These two have no card form; agentRowElement handles them before it gets here.
        case AgentRowKind::answer:
        case AgentRowKind::typing: return std::nullopt;
        case AgentRowKind::reasoning: {
            AgentReasoningBubbleWidget::Inputs in;
            in.text = text;
            in.embedded = context.embedded;
            in.joinsPrevious = joinsPrevious;
            // The expanded flag is the state chosen by the last toggle, while openness is the
            // animated value on its way there. The card needs both to draw a half-open text.
            in.expanded = states->reasoningExpanded(id);
            in.openness = states->reasoningOpenness(id);
            in.onToggle = [states, id] { states->toggleReasoning(id); };
            return AgentReasoningBubbleWidget::card(in, width);
        }
        case AgentRowKind::question: {
            const auto approval = AgentChatRow::approvalOf(row);
            // Without its approval the card has nothing to ask, so the row yields no card, and no
            // element either.
            if (!approval) return std::nullopt;
            AgentQuestionCardWidget::Inputs in;
            fillAgentCard(in, row, *approval, context);
            in.selection = states->agentSelection(id);
            in.onSelectionChanged = [states, id](const QList<QString>& selection) {
                states->setAgentSelection(id, selection);
            };
            // With no handler in the context, submit stays empty. The handler is copied into the
            // closure, since the context is only borrowed for this call.
            if (context.answerQuestion)
                in.submit = [answer = context.answerQuestion, id](const QList<QString>& answers) {
                    answer(id, answers);
                };
            in.focusComposer = context.focusComposer;
            // Binds the row's id, so the card names its animations by key alone and equal keys in
            // different rows stay apart.
            in.animate = [states, id](const QString& key, qreal target, int ms) {
                return states->animated(id, key, target, ms);
            };
            return AgentQuestionCardWidget::card(in, width);
        }
        case AgentRowKind::action: {
            const auto approval = AgentChatRow::approvalOf(row);
            if (!approval) return std::nullopt;
            AgentActionCardWidget::Inputs in;
            fillAgentCard(in, row, *approval, context);
            if (context.answerAction)
                in.answer = [answer = context.answerAction, id](AgentActionAnswer value) { answer(id, value); };
            return AgentActionCardWidget::card(in, width);
        }
    }
    return std::nullopt;
}

}  // namespace conversation
