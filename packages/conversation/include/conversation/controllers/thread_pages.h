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
// holds whether the chat service has older messages and, for a long
// conversation of which only a window is loaded, whether newer ones exist.
class ThreadPages {
public:
    static constexpr qint64 kPageSize = 50;
    // The most messages a conversation keeps loaded; beyond it, those far
    // from what is shown are let go and loaded again when the user comes back.
    static constexpr qsizetype kWindow = 5'000;

    bool hasMore = false;
    // Newer messages than the loaded ones exist: the window let them go, or
    // a jump opened it around an older message. The newest seq known of them.
    bool hasNewer = false;
    qint64 newestKnownSeq = 0;
    // Newer pages are being asked for: another ask waits for them.
    bool loadingNewer = false;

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

    // The seq of the newest loaded message that has one.
    static std::optional<qint64> newestSeq(const QList<conversation_domain::MessageEntity>& loaded);
    // The messages of a page newer than `after` that are not loaded yet (`isLoaded` by id), sorted.
    static QList<conversation_domain::MessageEntity> takeNewer(const QList<conversation_domain::MessageEntity>& page,
                                                               qint64 after,
                                                               const std::function<bool(const QString&)>& isLoaded);
    // Where to ask for the page after `from` (the newest loaded seq, or a
    // stretch past it without messages): before the seq that ends the next
    // page, or the newest page (none) once that reaches the newest known.
    std::optional<qint64> beforeForNewer(qint64 from) const;
    // Whether the newest page joins what is loaded up to `after`.
    static bool joins(const conversation_domain::MessagesPageEntity& newest, qint64 after);

private:
    // The loaded messages that `sortedPage` does not hold and that are newer than its newest or have no seq.
    static void appendNewer(QList<conversation_domain::MessageEntity>& list,
                            const QList<conversation_domain::MessageEntity>& sortedPage,
                            const QList<conversation_domain::MessageEntity>& loaded);
};

}  // namespace conversation
