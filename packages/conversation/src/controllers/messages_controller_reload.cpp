// Installing a whole list of messages, and reloading the newest page after
// a reconnection.
#include "common/guard.h"
#include "conversation/controllers/messages_controller.h"

namespace conversation {

using conversation_domain::MessageEntity;
using conversation_domain::MessageKind;
using shared::ChatRow;

void MessagesController::_setChatMessages(QList<MessageEntity> list) {
    if (!pendingAgentMessages.isEmpty()) {
        QSet<QString> stored;
        for (const MessageEntity& m : list)
            if (m.seq && (!m.kind || m.kind == MessageKind::text)) stored.insert(m.text.trimmed());
        QSet<QString> confirmed;
        for (auto it = pendingAgentMessages.begin(); it != pendingAgentMessages.end();) {
            if (stored.contains(it.value().second)) {
                confirmed.insert(it.key());
                it = pendingAgentMessages.erase(it);
            } else {
                ++it;
            }
        }
        list.removeIf([&](const MessageEntity& m) { return confirmed.contains(m.id); });
    }
    messages.assignAll(list);
    m_messageIndexValid = false;
    _syncAgentRun(list);
    QList<ChatRow> rows;
    rows.reserve(list.size());
    for (const MessageEntity& m : std::as_const(list)) rows.append(_toChatMessages(m));
    rowStore.setRows(std::move(rows));
    _restoreAgentRows();
}

QCoro::Task<> MessagesController::_reloadLatest() {
    auto alive = common::guard(this);
    const QString id = conversationId;
    const auto result = co_await m_queries->getMessages(id, std::nullopt, kPageSize);
    if (!alive || isClosed() || conversationId != id) co_return;
    if (result.isRight()) {
        QList<MessageEntity> page = result.right().messages;
        std::stable_sort(page.begin(), page.end(), [](const MessageEntity& a, const MessageEntity& b) {
            return a.seq.value_or(0) < b.seq.value_or(0);
        });
        const qint64 low = page.isEmpty() ? 0 : page.first().seq.value_or(0);
        const qint64 high = page.isEmpty() ? 0 : page.last().seq.value_or(0);
        const QList<MessageEntity> loaded = messages.value();
        const bool connects =
            !result.right().hasMore ||
            std::any_of(loaded.cbegin(), loaded.cend(), [&](const auto& m) { return m.seq && *m.seq >= low; });
        if (!connects) hasMore = result.right().hasMore;
        QSet<QString> pageIds;
        for (const MessageEntity& m : page) {
            pageIds.insert(m.id);
            if (m.clientMsgId) pageIds.insert(*m.clientMsgId);
        }
        QList<MessageEntity> list;
        if (connects && !page.isEmpty())
            for (const MessageEntity& m : loaded)
                if (m.seq && *m.seq < low) list << m;
        list.append(page);
        for (const MessageEntity& m : loaded)
            if (!pageIds.contains(m.id) && (!m.seq || *m.seq > high)) list << m;
        _noteOthersMessages(list);
        _setChatMessages(std::move(list));
        if (!page.isEmpty()) _markRead(page.last().seq);
        if (_resync) _resync->markSynced();
    }
    _loadConversation(conversationId);
}

}  // namespace conversation
