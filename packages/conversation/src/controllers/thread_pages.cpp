/*
 * Merges fetched pages of messages with the ones a chat has already loaded, in seq order, and
 * works out the bound for the next request. The loaded list belongs to the caller and is passed
 * in. What stays here between calls is hasMore, which says whether older messages remain, and
 * newestKnownSeq, which this code only reads. mergeFirst and mergeLatest return a whole new list,
 * while takeOlder and takeNewer return just the messages to add.
 */
#include "conversation/controllers/thread_pages.h"

#include <algorithm>

#include <QSet>

namespace conversation {

using conversation_domain::MessageEntity;
using conversation_domain::MessagesPageEntity;

namespace {

// A message without a seq counts as 0 and sorts ahead of positive ones; the stable sort keeps such
// messages in their given order.
qint64 seqOrZero(const MessageEntity& message) { return message.seq.value_or(0); }

}  // namespace

void ThreadPages::sortBySeq(QList<MessageEntity>& list) {
    std::stable_sort(list.begin(), list.end(),
                     [](const MessageEntity& a, const MessageEntity& b) { return seqOrZero(a) < seqOrZero(b); });
}

ThreadPages::Merged ThreadPages::mergeFirst(const MessagesPageEntity& page, const QList<MessageEntity>& loaded) {
    QList<MessageEntity> sorted = page.messages;
    sortBySeq(sorted);
    hasMore = page.hasMore;
    Merged merged{sorted, sorted.isEmpty() ? std::nullopt : sorted.last().seq};
    appendNewer(merged.messages, sorted, loaded);
    return merged;
}

// The page may lie far above the loaded messages. With loaded messages up to 40 and a page of 51
// to 100 that has more below it, the ones under 51 are dropped rather than shown next to a gap.
// With loaded messages up to 60 the two overlap and the older ones stay in front.
ThreadPages::Merged ThreadPages::mergeLatest(const MessagesPageEntity& page, const QList<MessageEntity>& loaded) {
    QList<MessageEntity> sorted = page.messages;
    sortBySeq(sorted);
    const qint64 low = sorted.isEmpty() ? 0 : seqOrZero(sorted.first());
    const bool connects = !page.hasMore || std::any_of(loaded.cbegin(), loaded.cend(),
                                                       [&](const MessageEntity& m) { return m.seq && *m.seq >= low; });
    // When the page connects, hasMore still describes the older end of the loaded list, so it is
    // left alone.
    if (!connects) hasMore = page.hasMore;
    Merged merged{{}, sorted.isEmpty() ? std::nullopt : sorted.last().seq};
    if (connects && !sorted.isEmpty())
        for (const MessageEntity& m : loaded)
            if (m.seq && *m.seq < low) merged.messages << m;
    merged.messages.append(sorted);
    appendNewer(merged.messages, sorted, loaded);
    return merged;
}

// Keeps loaded messages the page does not cover: those above its last seq and those without a seq.
// Client ids count as page ids too, so a message loaded under its client id gives way to its
// stored copy.
void ThreadPages::appendNewer(QList<MessageEntity>& list, const QList<MessageEntity>& sortedPage,
                              const QList<MessageEntity>& loaded) {
    QSet<QString> pageIds;
    for (const MessageEntity& m : sortedPage) {
        pageIds.insert(m.id);
        if (m.clientMsgId) pageIds.insert(*m.clientMsgId);
    }
    const qint64 newest = sortedPage.isEmpty() ? 0 : seqOrZero(sortedPage.last());
    for (const MessageEntity& m : loaded)
        if (!pageIds.contains(m.id) && (!m.seq || *m.seq > newest)) list << m;
}

std::optional<qint64> ThreadPages::before(const QList<MessageEntity>& loaded, qsizetype from) const {
    if (!hasMore) return std::nullopt;
    for (qsizetype i = from; i < loaded.size(); ++i)
        if (loaded.at(i).seq) return loaded.at(i).seq;
    return std::nullopt;
}

QList<MessageEntity> ThreadPages::takeOlder(const QList<MessageEntity>& page, bool pageHasMore,
                                            const std::function<bool(const QString&)>& isLoaded, bool sort) {
    QList<MessageEntity> fresh;
    for (const MessageEntity& m : page)
        if (!isLoaded(m.id)) fresh << m;
    if (sort) sortBySeq(fresh);
    // A page that brings nothing new ends the paging, since the next request would use the same
    // bound again.
    hasMore = pageHasMore && !fresh.isEmpty();
    return fresh;
}

std::optional<qint64> ThreadPages::newestSeq(const QList<MessageEntity>& loaded) {
    for (auto it = loaded.crbegin(); it != loaded.crend(); ++it)
        if (it->seq) return it->seq;
    return std::nullopt;
}

QList<MessageEntity> ThreadPages::takeNewer(const QList<MessageEntity>& page, qint64 after,
                                            const std::function<bool(const QString&)>& isLoaded) {
    QList<MessageEntity> fresh;
    for (const MessageEntity& m : page)
        if (m.seq && *m.seq > after && !isLoaded(m.id)) fresh << m;
    sortBySeq(fresh);
    return fresh;
}

std::optional<qint64> ThreadPages::beforeForNewer(qint64 from) const {
    // If kPageSize were 50, from 100 would give 151, one past the 50 seqs after it; with
    // newestKnownSeq at 150 or less no bound is needed.
    if (from + kPageSize >= newestKnownSeq) return std::nullopt;
    return from + kPageSize + 1;
}

bool ThreadPages::joins(const MessagesPageEntity& newest, qint64 after) {
    if (!newest.hasMore) return true;
    // With after at 100, a page reaching down to 101 joins; one that starts at 102 leaves 101 out.
    return std::any_of(newest.messages.cbegin(), newest.messages.cend(),
                       [after](const MessageEntity& m) { return m.seq && *m.seq <= after + 1; });
}

}  // namespace conversation
