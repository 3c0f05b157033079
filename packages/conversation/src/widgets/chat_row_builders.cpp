/*
 * Packs agent messages into custom chat rows and turns those rows back into drawable elements.
 * AgentChatRow::row writes kind, text, approval and answer into the row's metadata, and the
 * readers fetch them by the same keys. agentRowElement draws answer and typing rows itself and
 * hands the other kinds to agentRowCard, which fills a card's inputs. What must outlast one build,
 * such as a selection or an expanded bubble, is kept in ChatCardStates under the row id.
 */
#include "conversation/widgets/chat_row_builders.h"

#include <array>

#include "conversation/widgets/agent_cards.h"
#include "conversation/widgets/system_event_widget.h"
#include "painted_card.h"

namespace conversation {

using shared::ChatRow;

namespace {
// Serves both directions: agentRowKindName writes the name and kindOf reads it back. A kind left
// out here would be stored with an empty name and never be recognised again.
constexpr std::array<std::pair<AgentRowKind, const char*>, 5> kAgentKinds{{{AgentRowKind::answer, "answer"},
                                                                           {AgentRowKind::reasoning, "reasoning"},
                                                                           {AgentRowKind::typing, "typing"},
                                                                           {AgentRowKind::question, "question"},
                                                                           {AgentRowKind::action, "action"}}};
// What the question and the action card take alike from their row and the screen.
template <typename Inputs>
void fillAgentCard(Inputs& in, const ChatRow& row, const squad_domain::ApprovalsEntity& approval,
                   const AgentRowContext& context) {
    in.face = context.face;
    // A missing address and one of spaces alone both end up empty here, and then no photo is asked
    // for.
    const QString url = context.face.avatarUrl.value_or(QString()).trimmed();
    if (!url.isEmpty()) in.photo = context.states->photo(url, row.id);
    in.text = AgentChatRow::textOf(row);
    in.approval = approval;
    in.answers = AgentChatRow::answerOf(row);
    in.accent = agentGradient(context.face.name).end;
    in.enabled = context.enabled;
}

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
    // An absent approval or answer gets no key at all, so a reader can tell "not answered"
    // (nullopt) from an answer that is an empty list.
    if (approval) metadata.insert(QStringLiteral("agent_approval"), QVariant::fromValue(*approval));
    if (answer) metadata.insert(QStringLiteral("agent_answer"), QVariant::fromValue(*answer));
    return ChatRow::customRow(id, QStringLiteral("agent"), createdAt, std::move(metadata));
}

std::optional<AgentRowKind> AgentChatRow::kindOf(const ChatRow& row) {
    if (row.kind != shared::ChatRowKind::custom) return std::nullopt;
    const QVariant value = row.meta(QStringLiteral("agent_row"));
    // Checked before toString, which would also turn a number into text; another custom row using
    // this key for a different type is not an agent row.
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
    // An absent key yields an invalid QVariant, which converts to nothing, so this test covers the
    // missing approval too.
    if (!value.canConvert<squad_domain::ApprovalsEntity>()) return std::nullopt;
    return value.value<squad_domain::ApprovalsEntity>();
}

QString AgentChatRow::textOf(const ChatRow& row) { return row.meta(QStringLiteral("agent_text")).toString(); }

bool AgentChatRow::isBubble(const ChatRow& row) {
    if (row.kind == shared::ChatRowKind::text) return true;
    const auto kind = kindOf(row);
    // For a custom row of another sort kind is nullopt, which equals neither value, so the result
    // is false.
    return kind == AgentRowKind::answer || kind == AgentRowKind::typing;
}

// Pass the rows in display order, with null for no neighbour. Two answers by one author join,
// while a question card between them breaks the run because it is no bubble.
bool AgentChatRow::joins(const ChatRow* a, const ChatRow* b) {
    if (!a || !b) return false;
    return isBubble(*a) && isBubble(*b) && a->authorId == b->authorId;
}

std::optional<shared::ChatElement> agentRowElement(const ChatRow& row, const AgentRowContext& context, qreal width) {
    const auto kind = AgentChatRow::kindOf(row);
    if (!kind) return std::nullopt;
    const QString text = AgentChatRow::textOf(row);
    switch (*kind) {
        case AgentRowKind::answer:
            return AgentAnswerBubbleWidget::element(text, row.createdAt, context.embedded,
                                                    AgentChatRow::joins(context.previous, &row),
                                                    AgentChatRow::joins(&row, context.next), width);
        case AgentRowKind::typing:
            // Only the upper neighbour is looked at here; context.next plays no part for a typing
            // row.
            return AgentTypingRowWidget::element(text, context.embedded, AgentChatRow::joins(context.previous, &row),
                                                 width);
        default: break;
    }
    // Also empty for a question or action row without an approval, which then gives no element.
    if (auto card = agentRowCard(row, context, width)) return card->element();
    return std::nullopt;
}

std::optional<cards::PaintedCard> agentRowCard(const ChatRow& row, const AgentRowContext& context, qreal width) {
    const auto kind = AgentChatRow::kindOf(row);
    if (!kind) return std::nullopt;
    const bool joinsPrevious = AgentChatRow::joins(context.previous, &row);
    const QString text = AgentChatRow::textOf(row);
    // The callbacks below copy this pointer, so the ChatCardStates object has to outlive each card
    // built here.
    ChatCardStates* states = context.states;
    // Copied because the callbacks may run after the row reference has gone.
    const QString id = row.id;
    switch (*kind) {
        case AgentRowKind::answer:
        case AgentRowKind::typing: return std::nullopt;
        case AgentRowKind::reasoning: {
            AgentReasoningBubbleWidget::Inputs in;
            in.text = text;
            in.embedded = context.embedded;
            in.joinsPrevious = joinsPrevious;
            in.expanded = states->reasoningExpanded(id);
            in.openness = states->reasoningOpenness(id);
            in.onToggle = [states, id] { states->toggleReasoning(id); };
            return AgentReasoningBubbleWidget::card(in, width);
        }
        case AgentRowKind::question: {
            const auto approval = AgentChatRow::approvalOf(row);
            if (!approval) return std::nullopt;
            AgentQuestionCardWidget::Inputs in;
            fillAgentCard(in, row, *approval, context);
            in.selection = states->agentSelection(id);
            in.onSelectionChanged = [states, id](const QList<QString>& selection) {
                states->setAgentSelection(id, selection);
            };
            // Without a handler in the context submit stays unset. The handler is captured by
            // copy, so the callback does not depend on the context living on.
            if (context.answerQuestion)
                in.submit = [answer = context.answerQuestion, id](const QList<QString>& answers) {
                    answer(id, answers);
                };
            in.focusComposer = context.focusComposer;
            // The row id goes along with the key, so cards of different rows can use the same key
            // names.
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
    // Each listed kind returns inside the switch, so only a value outside them gets here.
    return std::nullopt;
}

}  // namespace conversation
