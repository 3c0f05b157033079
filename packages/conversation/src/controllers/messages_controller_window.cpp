// The window of a long conversation: pages put in front or behind cost what
// the page holds, and beyond the window's bound the messages far from what
// is shown go, to be loaded again when the user comes back to them.
#include "conversation/controllers/messages_controller.h"

#include <algorithm>

#include "common/detach.h"
#include "common/guard.h"

namespace conversation {

using conversation_domain::MessageEntity;
using conversation_domain::MessagesPageEntity;
using shared::ChatRow;

namespace {

QSet<QString> idsOf(const QList<MessageEntity>& list, qsizetype from, qsizetype count) {
    QSet<QString> ids;
    ids.reserve(count);
    for (qsizetype i = from; i < from + count; ++i) ids.insert(list[i].id);
    return ids;
}

bool allHaveSeqs(const QList<MessageEntity>& list, qsizetype from, qsizetype count) {
    return std::all_of(list.cbegin() + from, list.cbegin() + from + count,
                       [](const MessageEntity& m) { return m.seq.has_value(); });
}

}  // namespace

bool MessagesController::_windowed() const { return !threadSeq && !isAgentChat(); }

void MessagesController::_prependMessages(const QList<MessageEntity>& fresh) {
    messages.update([&](QList<MessageEntity>& list) {
        // In front without moving the loaded ones: the list keeps room at its start.
        list.insert(0, fresh.size(), MessageEntity());
        std::copy(fresh.cbegin(), fresh.cend(), list.begin());
    });
    if (m_messageIndexValid) {
        m_messageShift += fresh.size();
        for (qsizetype i = 0; i < fresh.size(); ++i) m_messageIndex.insert(fresh[i].id, i - m_messageShift);
    }
    QList<ChatRow> rows;
    rows.reserve(fresh.size());
    for (const MessageEntity& m : fresh) rows.append(_toChatMessages(m));
    rowStore.insertRows(rows, 0);
}

void MessagesController::_appendNewer(const QList<MessageEntity>& fresh) {
    const qsizetype at = messages.size();
    messages.addAll(fresh);
    if (m_messageIndexValid)
        for (qsizetype i = 0; i < fresh.size(); ++i) m_messageIndex.insert(fresh[i].id, at + i - m_messageShift);
    QList<ChatRow> rows;
    rows.reserve(fresh.size());
    for (const MessageEntity& m : fresh) rows.append(_toChatMessages(m));
    _insertAboveTyping(rows);
}

void MessagesController::_setNewer(bool newer) {
    pages.hasNewer = newer;
    rowStore.setNewerBeyond(newer);
}

void MessagesController::_forget(const QSet<QString>& gone, qsizetype from, qsizetype count) {
    for (const QString& id : gone) m_messageIndex.remove(id);
    // The replies shown under posts that go are loaded again with them.
    const QList<MessageEntity>& list = messages.value();
    for (qsizetype i = from; i < from + count; ++i)
        if (list[i].seq) postReplies.remove(*list[i].seq);
}

void MessagesController::_releaseNewest() {
    const QList<MessageEntity>& list = messages.value();
    const qsizetype over = list.size() - windowLimit;
    // Messages on their way (no seq yet) are never let go.
    if (over <= 0 || !_windowed() || !allHaveSeqs(list, windowLimit, over)) return;
    const QSet<QString> gone = idsOf(list, windowLimit, over);
    pages.newestKnownSeq = std::max(pages.newestKnownSeq, ThreadPages::newestSeq(list).value_or(0));
    // Their rows are the last ones, but for rows of no message (the typing row) after them.
    const QList<ChatRow>& rows = rowStore.rows();
    qsizetype to = rows.size();
    while (to > 0 && !gone.contains(rows[to - 1].messageId()) && indexOfMessage(rows[to - 1].messageId()) < 0) --to;
    qsizetype from = to;
    while (from > 0 && gone.contains(rows[from - 1].messageId())) --from;
    _forget(gone, windowLimit, over);
    messages.update([&](QList<MessageEntity>& loaded) { loaded.remove(windowLimit, over); });
    _setNewer(true);
    rowStore.removeRows(from, to - from);
}

void MessagesController::_releaseOldest() {
    const QList<MessageEntity>& list = messages.value();
    const qsizetype over = list.size() - windowLimit;
    if (over <= 0 || !_windowed()) return;
    const QSet<QString> gone = idsOf(list, 0, over);
    const QList<ChatRow>& rows = rowStore.rows();
    qsizetype count = 0;
    while (count < rows.size() && gone.contains(rows[count].messageId())) ++count;
    _forget(gone, 0, over);
    messages.update([&](QList<MessageEntity>& loaded) { loaded.remove(0, over); });
    m_messageShift -= over;
    pages.hasMore = true;
    rowStore.removeRows(0, count);
}

QCoro::Task<> MessagesController::loadNewerMessages() {
    if (!pages.hasNewer || pages.loadingNewer || isLoading.value()) co_return;
    const std::optional<qint64> after = ThreadPages::newestSeq(messages.value());
    if (!after) co_return;
    auto alive = common::guard(this);
    const QString id = conversationId;
    pages.loadingNewer = true;
    QList<MessageEntity> fresh;
    bool joined = false;
    // Pages by the seq that ends them; a stretch without messages is passed
    // over, and the newest page closes the window.
    qint64 from = *after;
    for (int asked = 0; asked < 8 && fresh.isEmpty() && !joined; ++asked) {
        const std::optional<qint64> before = pages.beforeForNewer(from);
        const common::Result<MessagesPageEntity> result = co_await m_queries->getMessages(id, before, kPageSize);
        if (!alive) co_return;
        if (isClosed() || conversationId != id || result.isLeft() || !pages.hasNewer) break;
        const MessagesPageEntity& page = result.right();
        const auto isLoaded = [this](const QString& m) { return indexOfMessage(m) >= 0; };
        if (!before) {
            const std::optional<qint64> newest = ThreadPages::newestSeq(page.messages);
            if (ThreadPages::joins(page, *after)) {
                fresh = ThreadPages::takeNewer(page.messages, *after, isLoaded);
                joined = true;
            } else {
                // More came meanwhile than a page holds: on by the seqs.
                pages.newestKnownSeq = std::max(pages.newestKnownSeq, newest.value_or(0));
            }
            continue;
        }
        fresh = ThreadPages::takeNewer(page.messages, *after, isLoaded);
        from += kPageSize;
    }
    pages.loadingNewer = false;
    if (isClosed() || conversationId != id || !pages.hasNewer) co_return;
    if (!fresh.isEmpty()) {
        _appendNewer(fresh);
        _releaseOldest();
    }
    if (joined) {
        _setNewer(false);
        _markRead(ThreadPages::newestSeq(messages.value()));
    }
}

void MessagesController::showNewest() {
    if (!pages.hasNewer) return;
    _setNewer(false);
    _setChatMessages({});
    isLoading.set(true);
    auto pageArrived = std::make_shared<bool>(false);
    common::detach(_showCachedMessages(conversationId, pageArrived), QStringLiteral("cached messages"));
    common::detach(_loadFirstPage(conversationId, pageArrived, std::nullopt), QStringLiteral("first page"));
}

QCoro::Task<bool> MessagesController::_openWindowAt(qint64 seq, QString id) {
    auto alive = common::guard(this);
    // The page that holds the message half way, or the newest one when it is that near.
    const qint64 before = seq + kPageSize / 2 + 1;
    const bool newestPage = before > pages.newestKnownSeq;
    const common::Result<MessagesPageEntity> result =
        co_await m_queries->getMessages(id, newestPage ? std::nullopt : std::optional<qint64>(before), kPageSize);
    if (!alive || isClosed() || conversationId != id || result.isLeft()) co_return false;
    const MessagesPageEntity& page = result.right();
    QList<MessageEntity> list = page.messages;
    ThreadPages::sortBySeq(list);
    if (std::none_of(list.cbegin(), list.cend(), [seq](const MessageEntity& m) { return m.seq == seq; }))
        co_return false;
    pages.newestKnownSeq = std::max(pages.newestKnownSeq, ThreadPages::newestSeq(list).value_or(0));
    pages.hasMore = page.hasMore;
    _setNewer(!newestPage);
    _setChatMessages(std::move(list));
    co_return true;
}

}  // namespace conversation
