// The chat's agent as the chat screen shows it (face, title, description,
// voice call), read from the conversation, its row in the conversation list
// and the workspace's agent directory; and the empty new chat with an agent.
#include "common/detach.h"
#include "conversation/controllers/messages_controller.h"
#include "conversation/list/conversations_controller.h"
#include "shared/framework/translations.h"

namespace conversation {

namespace {

// The first text that is not blank, trimmed.
std::optional<QString> firstFilled(std::initializer_list<std::optional<QString>> candidates) {
    // The order of the candidates is their priority: with "  ", null and " Ada " the result is
    // "Ada".
    for (const std::optional<QString>& candidate : candidates)
        if (candidate && !candidate->trimmed().isEmpty()) return candidate->trimmed();
    return std::nullopt;
}

}  // namespace

void MessagesController::startNewAgentChat(const QString& id) {
    // Comes first, while the run id is still held, so that the run can also be cancelled on the
    // service.
    if (agentRun.running.value()) stopAgentRun();
    unsubscribeChatChannel();
    // Compared before conversationId is cleared below; afterwards the old conversation would no
    // longer match and would stay marked as open.
    if (OpenThread& opened = OpenThread::of(); opened.conversationId == conversationId) opened.conversationId.reset();
    conversationId.clear();
    newAgentId = id;
    common::detach(_loadAgent(), QStringLiteral("agent load"));
    _stopWatchingConversation();
    conversation.set(std::nullopt);
    newChatTitle.set(std::nullopt);
    pages.hasMore = false;
    reads.readSeq = 0;
    reads.deferredReadSeq.reset();
    // Pending messages belong to the chat being left; kept, one of them could claim an equal text
    // stored in the next chat.
    agentRun.clearChat();
    composerText.clear();
    messages.clear();
    // The index describes the list that was just emptied.
    m_messageIndexValid = false;
    rowStore.setRows({});
    isLoading.set(false);
    OpenThread::of().controller = this;
    _listenRealtime();
}

std::optional<AgentOption> MessagesController::_agentOption() const {
    // Read so that a redraw after the agent's loading finds it.
    (void)loadedAgentId.value();
    const std::optional<QString> id = agentId();
    if (!id || !m_agentHooks->agentOption) return std::nullopt;
    return m_agentHooks->agentOption(*id);
}

AgentFace MessagesController::agentFace() const {
    const auto& held = conversation.value();
    const std::optional<ConversationViewItem> listed = ConversationsController::keptListedItem(conversationId);
    const std::optional<AgentOption> option = _agentOption();
    const auto heldAgent = held ? held->agent : std::nullopt;
    // The open conversation wins over the list item, and the list item over the agent directory; a
    // blank name falls through to the next source.
    const std::optional<QString> name = firstFilled({heldAgent ? std::optional<QString>(heldAgent->name) : std::nullopt,
                                                     listed ? listed->agentName : std::nullopt,
                                                     option ? std::optional<QString>(option->name) : std::nullopt});
    // The same order as for the name, except that the conversation's own photo comes right after
    // its agent's avatar.
    const std::optional<QString> avatar =
        firstFilled({heldAgent ? heldAgent->avatarUrl : std::nullopt, held ? held->photoUrl : std::nullopt,
                     listed ? listed->photoUrl : std::nullopt, option ? option->avatarUrl : std::nullopt});
    // The name always has a fallback, the translated "ai_agent" label, while the avatar may stay
    // empty.
    return {avatar, name.value_or(shared::tr(QStringLiteral("ai_agent")))};
}

std::optional<QString> MessagesController::agentChatTitle() const {
    const auto& held = conversation.value();
    if (held && !held->title.trimmed().isEmpty()) return held->title.trimmed();
    const std::optional<ConversationViewItem> listed = ConversationsController::keptListedItem(conversationId);
    // The title of a list item flagged as untitled is passed over, so a chat without a real title
    // falls through to newChatTitle, which _sendToAgent sets from the first text.
    if (listed && !listed->isUntitled && !listed->title.trimmed().isEmpty()) return listed->title.trimmed();
    return newChatTitle.value();
}

std::optional<QString> MessagesController::agentDescription() const {
    const std::optional<AgentOption> option = _agentOption();
    return option ? option->description : std::nullopt;
}

bool MessagesController::canCallAgent() const {
    (void)loadedAgentId.value();
    const std::optional<QString> id = agentId();
    // Both hooks are required: knowing that the agent has a voice is of no use when nothing can
    // place the call.
    if (!id || !m_agentHooks->callAgent || !m_agentHooks->isVoiceAgent) return false;
    return m_agentHooks->isVoiceAgent(*id);
}

void MessagesController::callAgent() {
    const std::optional<QString> id = agentId();
    // Without an agent id or a hook the call is silently skipped.
    if (id && m_agentHooks->callAgent) m_agentHooks->callAgent(*id);
}

}  // namespace conversation
