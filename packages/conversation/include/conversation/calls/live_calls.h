#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QHash>
#include <QSet>
#include <QString>

#include "call_domain/entities/call_entity.h"
#include "common/stream.h"
#include "shared/framework/rx.h"

namespace conversation {

// The register of live calls, one per conversation, fed by the realtime call
// frames and by the first page of the call history. Every screen that shows
// a conversation asks it whether the user can join that conversation's call.
// Runs from `start` to `stop` (the workspace's chat services); stopped, it is
// empty. Its state belongs to the service locator's wiring: a reset locator
// holds an empty register that is not running.
class LiveCalls {
public:
    using Calls = QHash<QString, call_domain::CallEntity>;

    // The calls by conversation id. A call that ended without a frame saying
    // so may still be here: every reader checks isLive.
    static shared::Rx<Calls>& byConversation();
    // The conversations whose entry changed, once per change of the register,
    // so a list repaints only their rows.
    static common::Stream<QSet<QString>> changes();

    // Stops any earlier run, listens to the realtime frames and reconnections,
    // and seeds the register from the call history (not awaited).
    static void start();
    // Ends both subscriptions and empties the register at once.
    static void stop();
    static bool isRunning();

    // The call of the conversation that the user `ssoId` may join; none when
    // there is none, nobody joined a ringing call yet, it rings for the user,
    // or it is the call the user is in on this device. A hash lookup.
    static std::optional<call_domain::CallEntity> joinable(const QString& conversationId, const QString& ssoId);
    // Some live call of the register has the user joined.
    static bool isInAnyCall(const QString& ssoId);
    // The user's own entry in the call says joined (from another device when
    // it is not this device's call).
    static bool isInCallElsewhere(const call_domain::CallEntity& call, const QString& ssoId);

    // One call from a realtime frame: a call keeps one entry (a moved call
    // leaves its former conversation), and a call that is no longer live
    // leaves none.
    static void _put(const call_domain::CallEntity& call);
    // Reads the history's first page. Without `replace` a fresh entry only
    // fills a conversation that frames have not filled; with it the register
    // becomes the page's live calls.
    static QCoro::Task<> _seed(bool replace = false);
    // The seed's rule on a page already read (the later of two live calls of
    // one conversation wins).
    static void _applySeed(const QList<call_domain::CallEntity>& page, bool replace);
};

// Whether the signed-in user can join a call of the conversation now.
bool hasJoinableCall(const QString& conversationId);

}  // namespace conversation
