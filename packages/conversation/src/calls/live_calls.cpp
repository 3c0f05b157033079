/*
 * Keeps a register of live calls, keyed by conversation, and answers whether a call in it can be
 * joined. Running it subscribes to realtime events and then loads the current calls; events reach
 * the register through _put and loaded pages through _applySeed. Both build a full copy of the
 * register and hand it to publish, which stores it and announces the conversations that differ.
 * The queries at the end read the register and never change it.
 */
#include "conversation/calls/live_calls.h"

#include <QObject>

#include "call_domain/usecases/call_use_cases.h"
#include "common/detach.h"
#include "common/logger.h"
#include "conversation/display/message_display.h"
#include "conversation/services/registered.h"
#include "live_kit/calls/active_call.h"
#include "live_kit/calls/call_live_kit_controller.h"
#include "websocket/usecases/realtime_use_cases.h"

namespace conversation {

using call_domain::CallEntity;
using call_domain::CallParticipantState;

namespace {

struct Run {
    common::Subscription events;
    common::Subscription reconnected;
    // Changes with every start and stop, so a seed of a former run is dropped.
    quint64 generation = 0;
    bool running = false;
};

// The register's state, held by the service locator's wiring so that a new
// wiring starts with an empty register. The run goes first: its listeners
// write to the rest.
struct LiveCallsState {
    shared::Rx<LiveCalls::Calls> calls;
    common::StreamController<QSet<QString>> changes;
    Run run;
};

LiveCallsState& state() { return *common::wiringState<LiveCallsState>(); }

Run& run() { return state().run; }

common::StreamController<QSet<QString>>& changeStream() { return state().changes; }

// Stores the new register and tells which conversations changed.
void publish(LiveCalls::Calls next) {
    // The comparison must come before the store, since `held` refers to the register that is about
    // to be overwritten. This first loop finds conversations whose call was removed or altered,
    // the second one those that are new.
    auto& held = LiveCalls::byConversation();
    QSet<QString> changed;
    for (auto it = held.value().cbegin(); it != held.value().cend(); ++it) {
        const auto other = next.constFind(it.key());
        if (other == next.cend() || !(*other == it.value())) changed.insert(it.key());
    }
    for (auto it = next.cbegin(); it != next.cend(); ++it)
        if (!held.value().contains(it.key())) changed.insert(it.key());
    // An equal register is neither stored nor announced, so a repeated event causes no
    // notification.
    if (changed.isEmpty()) return;
    // Stored before the announcement, so that a listener reading the register on a change finds
    // the new calls.
    held.set(std::move(next));
    changeStream().add(changed);
}

}  // namespace

shared::Rx<LiveCalls::Calls>& LiveCalls::byConversation() { return state().calls; }

common::Stream<QSet<QString>> LiveCalls::changes() { return changeStream().stream(); }

bool LiveCalls::isRunning() { return run().running; }

void LiveCalls::start() {
    // Clears any former run first, so a second start does not leave two sets of listeners, and
    // gives the new run its own generation.
    stop();
    auto& r = run();
    r.running = true;
    const auto ringing = registered<call_domain::ParseCallRingingUseCase>();
    const auto updated = registered<call_domain::ParseCallUpdatedUseCase>();
    if (const auto events = registered<websocket::StreamRealtimeEventsUseCase>()) {
        // A payload that parses as a ringing frame is put and not tried as an update. A payload
        // that neither parser accepts leaves the register alone, as does a use case that is not
        // registered.
        r.events = events->call().listen([ringing, updated](const websocket::RealtimeEvent& event) {
            if (ringing)
                if (const auto frame = ringing->call(event.payload)) return _put(frame->call);
            if (updated)
                if (const auto call = updated->call(event.payload)) _put(*call);
        });
    }
    if (const auto reconnected = registered<websocket::StreamRealtimeReconnectedUseCase>()) {
        // Events may have been missed while the connection was down, so the page loaded after a
        // reconnect replaces what is held.
        r.reconnected = reconnected->call().listen(
            [](const common::Unit&) { common::detach(_seed(true), QStringLiteral("Live calls: seed")); });
    }
    // Started after the listeners are in place, so a call that changes while the page loads is
    // still noticed. This seed only fills gaps and leaves such newer entries as they are.
    common::detach(_seed(false), QStringLiteral("Live calls: seed"));
}

void LiveCalls::stop() {
    auto& r = run();
    r.events.cancel();
    r.reconnected.cancel();
    r.running = false;
    ++r.generation;
    // Empties the register through publish, so listeners hear of each conversation that loses its
    // call.
    publish({});
}

// Applies one call to the register. A call that is no longer live is removed wherever its id is
// held. If call 7 ends while its conversation already holds call 8, no id matches and call 8
// stays.
void LiveCalls::_put(const CallEntity& call) {
    Calls next = byConversation().value();
    const bool live = call.isLive();
    for (auto it = next.begin(); it != next.end();) {
        // Drops the call from any other conversation, so one id is not held twice. If call 7 was
        // held under A and now comes live under B, A is erased, B is inserted and both are
        // announced.
        if (it.value().id == call.id && !(live && it.key() == call.conversationId))
            it = next.erase(it);
        else
            ++it;
    }
    if (live) next.insert(call.conversationId, call);
    publish(std::move(next));
}

QCoro::Task<> LiveCalls::_seed(bool replace) {
    const auto getCalls = registered<call_domain::GetCallsUseCase>();
    if (!getCalls) co_return;
    // Remembered before the wait and compared after it. A request sent in generation 3 finds 4
    // after a stop, or 5 after a stop and a start, and its page is dropped.
    const quint64 generation = run().generation;
    const auto result = co_await getCalls->call({false, std::nullopt});
    // A stop (or a new start) while the page was on its way drops it.
    if (generation != run().generation || !run().running) co_return;
    if (result.isLeft()) {
        common::consoleLog(QStringLiteral("Live calls: loading calls failed ") + result.left()->toString());
        co_return;
    }
    _applySeed(result.right().calls, replace);
}

// Merges a loaded page into the register. With `replace` the page decides, and the register ends
// up with just the page's live calls; without it, entries already held win over the page.
void LiveCalls::_applySeed(const QList<CallEntity>& page, bool replace) {
    Calls fresh;
    for (const auto& call : page)
        if (call.isLive()) fresh.insert(call.conversationId, call);
    Calls next = byConversation().value();
    if (replace) {
        for (auto it = next.begin(); it != next.end();) {
            const auto found = fresh.constFind(it.key());
            if (found == fresh.cend() || found->id != it.value().id)
                it = next.erase(it);
            else
                ++it;
        }
        for (auto it = fresh.cbegin(); it != fresh.cend(); ++it) next.insert(it.key(), it.value());
    } else {
        // A held call may have moved to another conversation since the page was made, so the ids
        // are checked as well as the keys. Otherwise the same call could appear under both.
        QSet<QString> heldIds;
        for (const auto& held : std::as_const(next)) heldIds.insert(held.id);
        for (auto it = fresh.cbegin(); it != fresh.cend(); ++it)
            if (!heldIds.contains(it.value().id) && !next.contains(it.key())) next.insert(it.key(), it.value());
    }
    publish(std::move(next));
}

// Gives the conversation's call if this user could join it now, and nothing if there is none,
// nobody is in it, it is still ringing for the user, or it is the active call here. Being joined
// from elsewhere does not rule it out.
std::optional<CallEntity> LiveCalls::joinable(const QString& conversationId, const QString& ssoId) {
    const Calls& calls = byConversation().value();
    const auto found = calls.constFind(conversationId);
    if (found == calls.cend() || !found->isLive()) return std::nullopt;
    const CallEntity& call = *found;
    // A count of zero or less is not taken as proof of an empty call; one participant in the
    // joined state is enough to go on.
    if (call.participantCount <= 0) {
        bool anyoneJoined = false;
        for (const auto& p : call.participants)
            if (p.state == CallParticipantState::joined) anyoneJoined = true;
        if (!anyoneJoined) return std::nullopt;
    }
    for (const auto& p : call.participants)
        if (p.user.ssoId == ssoId) {
            if (p.state == CallParticipantState::ringing) return std::nullopt;
            break;
        }
    if (const auto active = live_kit::ActiveCall::current())
        if (const auto* controller = active->controller())
            if (const auto& current = controller->call.value(); current && current->id == call.id) return std::nullopt;
    return call;
}

bool LiveCalls::isInAnyCall(const QString& ssoId) {
    for (const auto& call : byConversation().value())
        if (call.isLive() && isInCallElsewhere(call, ssoId)) return true;
    return false;
}

bool LiveCalls::isInCallElsewhere(const CallEntity& call, const QString& ssoId) {
    const auto own = call.participant(ssoId);
    return own && own->state == CallParticipantState::joined;
}

bool hasJoinableCall(const QString& conversationId) {
    return LiveCalls::joinable(conversationId, currentSsoId()).has_value();
}

}  // namespace conversation
