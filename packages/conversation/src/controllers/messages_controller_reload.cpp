// Installing a whole list of messages, and reloading the newest page after
// a reconnection.
#include "common/guard.h"
#include "conversation/controllers/messages_controller.h"
#include "conversation/display/message_display.h"

namespace conversation {

using conversation_domain::MessageEntity;
using conversation_domain::MessageKind;
using shared::ChatRow;

void MessagesController::_setChatMessages(QList<MessageEntity> list) {
    // A pending message may by now be in the list in its stored form. Stored plain texts are
    // gathered, trimmed, and the pending entries they confirm are taken out, or the same text
    // would show twice.
    if (!agentRun.pendingMessages.isEmpty()) {
        QSet<QString> stored;
        for (const MessageEntity& m : list)
            if (m.seq && (!m.kind || m.kind == MessageKind::text)) stored.insert(m.text.trimmed());
        const QSet<QString> confirmed = agentRun.confirmStored(stored);
        list.removeIf([&](const MessageEntity& m) { return confirmed.contains(m.id); });
    }
    // The list goes in before any row is built, because names and photos are looked up in it. The
    // index still describes the old list and is dropped at once.
    messages.assignAll(list);
    m_messageIndexValid = false;
    _syncAgentRun(list);
    QList<ChatRow> rows;
    rows.reserve(list.size());
    for (const MessageEntity& m : std::as_const(list)) rows.append(_toChatMessages(m));
    rowStore.setRows(std::move(rows));
    // `setRows` replaced all rows, so the agent's own ones are put back last.
    _restoreAgentRows();
}

QCoro::Task<> MessagesController::_reloadLatest() {
    auto alive = common::guard(this);
    const QString id = conversationId;
    const auto result = co_await m_queries->getMessages(id, std::nullopt, kPageSize);
    // The controller may be gone, closed or on another conversation after the wait; `alive` is
    // tested first because the other tests read members.
    if (!alive || isClosed() || conversationId != id) co_return;
    if (result.isRight() && pages.hasNewer) {
        // Deep in a long history the window stays where the user reads; the newest page waits for them.
        pages.newestKnownSeq =
            std::max(pages.newestKnownSeq, ThreadPages::newestSeq(result.right().messages).value_or(0));
        if (_resync) _resync->markSynced();
    } else if (result.isRight()) {
        ThreadPages::Merged merged = pages.mergeLatest(result.right(), messages.value());
        // Noted before the rows are built, since their status depends on it.
        reads.noteOthersMessages(merged.messages, currentSsoId());
        _setChatMessages(std::move(merged.messages));
        _markRead(merged.newestSeq);
        if (_resync) _resync->markSynced();
    }
    // Also runs when the messages could not be fetched; in that case nothing is marked synced.
    _loadConversation(conversationId);
}

}  // namespace conversation
