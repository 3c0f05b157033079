#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QString>

#include "conversation_domain/entities/message_entity.h"

namespace conversation {

// How the pages of a conversation or a post thread join what is loaded: the
// first page merged with what the cache showed and what arrived meanwhile,
// and older pages put in front (a thread's replies after its post). It
// holds whether the chat service has older messages.
class ThreadPages {
public:
    static constexpr qint64 kPageSize = 50;

    bool hasMore = false;

    // Sorted by seq, a message without one first; the order of equal seqs kept.
    static void sortBySeq(QList<conversation_domain::MessageEntity>& list);
    // What a page leaves loaded, and the seq of the page's newest message
    // (none for an empty page), up to which the user has read.
    struct Merged {
        QList<conversation_domain::MessageEntity> messages;
        std::optional<qint64> newestSeq;
    };
    // The first page (`hasMore` taken from it), sorted, followed by the loaded
    // messages it does not hold that are newer than its newest or have no
    // seq (sent meanwhile).
    Merged mergeFirst(const conversation_domain::MessagesPageEntity& page,
                      const QList<conversation_domain::MessageEntity>& loaded);
    // The newest page after a reconnection: when it reaches what is loaded,
    // the older loaded messages stay in front of it; when it does not, they go
    // and `hasMore` is the page's. The loaded messages newer than the page
    // follow it, as after the first page.
    Merged mergeLatest(const conversation_domain::MessagesPageEntity& page,
                       const QList<conversation_domain::MessageEntity>& loaded);
    // The seq to ask older messages before: the oldest loaded one with a
    // seq, from `from` on (a thread's replies start after its post); none
    // when there is nothing older to ask for.
    std::optional<qint64> before(const QList<conversation_domain::MessageEntity>& loaded, qsizetype from = 0) const;
    // The messages of an older page that are not loaded yet (`isLoaded` by
    // id), sorted when `sort`; `hasMore` stays only when the page brought any.
    QList<conversation_domain::MessageEntity> takeOlder(const QList<conversation_domain::MessageEntity>& page,
                                                        bool pageHasMore,
                                                        const std::function<bool(const QString&)>& isLoaded, bool sort);

private:
    // The loaded messages that `sortedPage` does not hold and that are newer than its newest or have no seq.
    static void appendNewer(QList<conversation_domain::MessageEntity>& list,
                            const QList<conversation_domain::MessageEntity>& sortedPage,
                            const QList<conversation_domain::MessageEntity>& loaded);
};

}  // namespace conversation
