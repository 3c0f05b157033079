// Read markers and typing of the thread controller: the user's reads are
// reported as the read markers decide, the others' reads turn delivered rows
// seen; the user's own typing signal, as `typing` times it.
#include "common/detach.h"
#include "controllers/thread_names.h"
#include "conversation/agent/agent_chat_row.h"
#include "conversation/controllers/messages_controller.h"
#include "conversation/display/message_display.h"
#include "conversation/hooks/neighbour_hooks.h"
#include "conversation_domain/usecases/conversation_command_use_cases.h"

namespace conversation {

using conversation_domain::MessageEntity;
using shared::ChatRow;
using shared::ChatRowStatus;

// The report call gets the seq, which may be null, together with the foreground state, and its
// answer decides everything below. Without a value nothing is sent, the toasts stay and no event
// goes out.
void MessagesController::_markRead(std::optional<qint64> seq) {
    if (conversationId.isEmpty()) return;
    const std::optional<qint64> reported = reads.report(seq, AppForeground::isForeground());
    if (!reported) return;
    fireAndForget<conversation_domain::MarkConversationReadUseCase>(
        conversation_domain::MarkConversationReadUseCaseParams{conversationId, *reported},
        QStringLiteral("read report"));
    common::detach(ChatNotifications::clear(conversationId), QStringLiteral("clearing chat toasts"));
    emitEvent(shared::EventViewModel(QStringLiteral("conversationRead"), conversationId));
}

// Until the conversation is loaded an empty member list is passed, so the answer then rests on
// what `reads` itself has noted.
qint64 MessagesController::_othersReadSeq() const {
    return reads.othersReadSeq(conversation.value() ? conversation.value()->membersPreview
                                                    : QList<conversation_domain::ConversationMemberEntity>());
}

// Own rows move from delivered to seen and not back. With the others at seq 12, own delivered rows
// of messages 10 and 12 turn seen and 13 stays delivered. A message without a seq has no place in
// that order and is skipped.
void MessagesController::_applyReadSeq() {
    const QString me = currentSsoId();
    const qint64 others = _othersReadSeq();
    // A local list is walked because `updateRow` changes the store during the loop.
    const QList<ChatRow> rows = rowStore.rows();
    for (const ChatRow& row : rows) {
        if (row.authorId != me || row.status != ChatRowStatus::delivered) continue;
        const MessageEntity* message = findMessage(row.messageId());
        if (!message || !message->seq || others < *message->seq) continue;
        ChatRow seen = row;
        seen.status = ChatRowStatus::seen;
        rowStore.updateRow(row, seen);
    }
}

// Remembers the newest reply under the post's seq, which `_toChatMessages` compares when it sets
// `unreadReply`. The post must be redrawn afterwards, or its row would keep the mark it was built
// with.
void MessagesController::markThreadSeen(qint64 postSeq) {
    const MessageEntity* post = findMessageBySeq(postSeq);
    if (!post) return;
    std::optional<qint64> seen = post->lastReplySeq;
    if (!seen && post->latestReply) seen = post->latestReply->seq;
    if (!seen) return;
    reads.seenReplySeqs.insert(postSeq, *seen);
    _refreshPost(*post);
}

// ---- the user's typing signal

void MessagesController::_onTextChanged() {
    // A replaced emoticon writes the composer again; that change is handled on its own.
    if (emoticonComposer.onChanged(composerText)) return;
    const QString text = composerText.text();
    mentionComposer.onChanged(composerText.value());
    if (text.isEmpty()) mentionComposer.reset();
    // The mention composer has already had the value by now, since it also needs changes that
    // leave the text alone. Those must not count as typing.
    if (text == lastComposerText) return;
    lastComposerText = text;
    if (!text.trimmed().isEmpty() && !conversationId.isEmpty() && !editTarget.value()) {
        if (typing.signalDue(common::DateTime::now()))
            fireAndForget<conversation_domain::SendTypingUseCase>(
                conversation_domain::SendTypingUseCaseParams{conversationId}, QStringLiteral("typing signal"));
        // Returns even when no signal is due, because falling through would reset the signal's
        // timing at each key. The reset is for blank text, an edit or no conversation.
        return;
    }
    typing.resetSignal();
}

// ---- the agent's typing row

ChatRow MessagesController::_typingRow(std::optional<common::DateTime> since) const {
    return AgentChatRow::row(kTypingRowId, AgentRowKind::typing, since.value_or(common::DateTime::now()),
                             agentRun.typingText);
}

void MessagesController::_showTyping() {
    agentRun.typingShown = true;
    // A row already shown keeps its creation time, so repeated calls renew its text without adding
    // a second row or moving its time.
    if (const std::optional<ChatRow> shown = rowStore.row(kTypingRowId))
        rowStore.updateRowContent(*shown, _typingRow(shown->createdAt));
    else
        rowStore.insertRows({_typingRow()});
}

void MessagesController::_hideTyping() {
    agentRun.typingShown = false;
    if (const std::optional<ChatRow> shown = rowStore.row(kTypingRowId)) rowStore.removeRow(*shown);
}

}  // namespace conversation
