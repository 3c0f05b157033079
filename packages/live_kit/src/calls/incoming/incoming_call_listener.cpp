/*
 * Turns realtime frames and events from the system call UI into ringing, declining or ending
 * incoming calls. A ringing frame passes the duplicate checks in onRinging() and reaches ring(),
 * which offers the call to CallKitService first and falls back to DesktopIncomingCall. A call
 * update either ends a system ring or, if the user is busy elsewhere, starts a waiting one. The
 * set m_ringingIds ties these paths together: it holds the calls being offered to or rung by the
 * system, so repeats are dropped and later updates know what to end. start() must run before
 * anything arrives, and stop() undoes it.
 */
#include "live_kit/calls/incoming/incoming_call_listener.h"

#include "call_domain/usecases/call_use_cases.h"
#include "calls/incoming/incoming_support.h"
#include "common/detach.h"
#include "common/logger.h"
#include "common/service_locator.h"
#include "live_kit/calls/active_call.h"
#include "live_kit/calls/answered_call.h"
#include "live_kit/calls/call_page.h"
#include "live_kit/calls/incoming/desktop_incoming_call.h"
#include "live_kit/calls/incoming/incoming_call_page.h"
#include "live_kit/calls/native/call_kit_service.h"
#include "live_kit/routing/calls_app_router.h"
#include "websocket/usecases/realtime_use_cases.h"

namespace live_kit {

using call_domain::CallEntity;
using call_domain::CallParticipantState;
using call_domain::CallRingingEntity;
using call_domain::CallStatus;

namespace {

// A call page is mounted or an active call exists.
bool inCall() { return CallPage::isShowing() || ActiveCall::current() != nullptr; }

// Gives no value when there is no active call, no controller or no loaded call. An empty optional
// never equals an id, so the comparisons below then treat every call as a different one.
std::optional<QString> activeCallId() {
    const auto call = ActiveCall::current();
    const auto* controller = call ? call->controller() : nullptr;
    if (!controller || !controller->call.value()) return std::nullopt;
    return controller->call.value()->id;
}

// A page that has already answered or declined does not count, because shownCallId() skips it, so
// the next call can ring while the old page slides out.
bool alertShown() { return IncomingCallPage::shownCallId() || DesktopIncomingCall::ringingCallId(); }

// No value means either that the user is not a participant or that the participant carries no
// state; callers can't tell the two apart.
std::optional<CallParticipantState> myState(const CallEntity& call, const QString& ssoId) {
    const auto me = call.participant(ssoId);
    return me ? me->state : std::nullopt;
}

}  // namespace

IncomingCallListener::IncomingCallListener(QObject* parent) : QObject(parent) {}

IncomingCallListener::~IncomingCallListener() { stop(); }

void IncomingCallListener::start(const QString& ssoId) {
    // Cancels earlier subscriptions first, so a second start(), for example with another ssoId,
    // does not handle each event twice.
    stop();
    auto& locator = common::ServiceLocator::instance();
    if (locator.isRegistered<websocket::StreamRealtimeEventsUseCase>()) {
        m_realtime = locator.get<websocket::StreamRealtimeEventsUseCase>()->call().listen(
            [this, ssoId](const websocket::RealtimeEvent& event) { onFrame(ssoId, event.payload); }, this);
    }
    m_callKit =
        CallKitService::instance().events().listen([this](const CallKitEvent& event) { onCallKitEvent(event); }, this);
    m_recents = CallKitService::instance().recentsCallRequests().listen(
        [this](const common::Unit&) { common::detach(openRecentsCall(), QStringLiteral("Call: Recents call")); }, this);
    AnsweredCall::start();
    AnsweredCall::openPage();
    // Asks once right away as well, so a Recents request does not depend on an event arriving
    // after the subscription above.
    common::detach(openRecentsCall(), QStringLiteral("Call: Recents call"));
}

void IncomingCallListener::stop() {
    m_realtime.cancel();
    m_callKit.cancel();
    m_recents.cancel();
    AnsweredCall::stop();
}

void IncomingCallListener::decline(const QString& callId, const std::optional<QString>& appToken) {
    incoming::declineCall(callId, appToken);
}

// A frame is tried as a ringing event first and as a call update only if that gives nothing, so
// one frame never triggers both. Without the parsers registered the frame is ignored.
void IncomingCallListener::onFrame(const QString& ssoId, const common::Json& frame) {
    auto& locator = common::ServiceLocator::instance();
    if (locator.isRegistered<call_domain::ParseCallRingingUseCase>()) {
        if (const auto ringing = locator.get<call_domain::ParseCallRingingUseCase>()->call(frame))
            return onRinging(*ringing, ssoId);
    }
    if (locator.isRegistered<call_domain::ParseCallUpdatedUseCase>()) {
        if (const auto call = locator.get<call_domain::ParseCallUpdatedUseCase>()->call(frame))
            onCallUpdated(*call, ssoId);
    }
}

// Drops calls that are over, calls arriving while another alert is up, repeats of a call already
// ringing and the call the user is in. Being in a different call does not stop it here; ring()
// decides that after asking the system.
void IncomingCallListener::onRinging(const CallRingingEntity& ringing, const QString& ssoId) {
    const QString id = ringing.call.id;
    if (!ringing.call.isLive()) return;
    if (alertShown()) return;
    if (m_ringingIds.contains(id)) return;
    if (activeCallId() == id) return;
    common::detach(ring(ringing, ssoId), QStringLiteral("Call: ring"));
}

// The arguments are taken by value because the coroutine is detached and outlives the frame its
// caller parsed.
QCoro::Task<> IncomingCallListener::ring(CallRingingEntity ringing, QString ssoId) {
    // The listener may be destroyed during the wait, so this pointer has to be checked before any
    // member is touched again.
    QPointer<IncomingCallListener> alive(this);
    const QString id = ringing.call.id;
    // Added before the wait, so a second ringing frame for the same call is refused while the
    // system is still deciding.
    m_ringingIds.insert(id);
    const bool systemRings = co_await CallKitService::instance().showIncoming(
        id, ringing.conversationId, ringing.title(), ringing.call.startedWithVideo);
    // If the system rings, the id stays in the set so that onCallUpdated() can end that ring.
    // Otherwise it comes out below, as there is no system ring to end.
    if (!alive || systemRings) co_return;
    m_ringingIds.remove(id);
    // Read again after the wait: a call page opened meanwhile keeps it quiet.
    if (alertShown() || inCall()) co_return;
    DesktopIncomingCall::ring(ringing, ssoId);
}

// Ends a system ring once the call is over or the user's state has moved on. A missing state
// counts as still ringing: a live call with no state or with busy keeps ringing, any other state
// stops it. Calls outside m_ringingIds go to ringIfBusy() instead.
void IncomingCallListener::onCallUpdated(const CallEntity& call, const QString& ssoId) {
    if (!m_ringingIds.contains(call.id)) return ringIfBusy(call, ssoId);
    const auto state = myState(call, ssoId);
    const bool stillRings = !state || *state == CallParticipantState::ringing || *state == CallParticipantState::busy;
    if (call.isLive() && stillRings) return;
    m_ringingIds.remove(call.id);
    common::detach(CallKitService::instance().endRinging(call.id), QStringLiteral("CallKit: end ringing"));
}

// Rings a call that is ringing while the user's own state is busy. While this app itself shows a
// call, ring() stops before the desktop alert, so only the system UI can present the waiting call.
void IncomingCallListener::ringIfBusy(const CallEntity& call, const QString& ssoId) {
    const auto state = myState(call, ssoId);
    if (inCall()) {
        common::consoleLog(QStringLiteral("Call: ") + call.id + QStringLiteral(" updated during a call: ") +
                           (call.status ? call_domain::wireValue(*call.status) : QStringLiteral("null")) +
                           QStringLiteral(", the user ") +
                           (state ? call_domain::wireValue(*state) : QStringLiteral("null")));
    }
    if (call.status != CallStatus::ringing || state != CallParticipantState::busy) return;
    if (activeCallId() == call.id) return;
    // Several updates may report the same ringing and busy pair; the id is kept so that a waiting
    // call is offered once.
    if (m_waitingIds.contains(call.id)) return;
    m_waitingIds.insert(call.id);
    common::consoleLog(QStringLiteral("Call: ") + call.id +
                       QStringLiteral(" rings as a waiting call, the user busy in another"));
    // An update has no ringing entity, so one is put together from the call, with the person who
    // started it as the caller.
    CallRingingEntity ringing;
    ringing.call = call;
    ringing.conversationId = call.conversationId;
    ringing.caller = call.startedBy;
    common::detach(ring(ringing, ssoId), QStringLiteral("Call: ring a waiting call"));
}

void IncomingCallListener::onCallKitEvent(const CallKitEvent& event) {
    const QString id = event.id();
    // The token comes from the event's own params when it has them, else from the service by call
    // id. It captures the event by reference, which holds because it is only called inside this
    // switch.
    const auto token = [&event]() -> std::optional<QString> {
        return event.params ? AnsweredCall::appToken(*event.params)
                            : CallKitService::instance().appTokenFor(event.id());
    };
    switch (event.kind) {
        case CallKitEvent::Kind::accepted:
            // Once accepted, the id must leave the ringing set, or the next update with the user's
            // new state would make onCallUpdated() end the ringing of an answered call.
            m_ringingIds.remove(id);
            m_acceptedIds.insert(id);
            return;
        case CallKitEvent::Kind::declined:
            common::consoleLog(QStringLiteral("Call: ") + id + QStringLiteral(" declined in the call UI"));
            m_ringingIds.remove(id);
            return decline(id, token());
        case CallKitEvent::Kind::ended:
            // An end counts as a decline only if the call was neither accepted in the call UI nor
            // is the active one. For example, an end for call B during active call A declines B,
            // while an end for A only clears its accepted mark.
            if (!m_acceptedIds.contains(id) && activeCallId() != id) {
                common::consoleLog(QStringLiteral("Call: ") + id +
                                   QStringLiteral(" declined in the call UI, during another call"));
                m_ringingIds.remove(id);
                return decline(id, token());
            }
            m_acceptedIds.remove(id);
            return;
        // A timeout only forgets the call; no decline is sent.
        case CallKitEvent::Kind::timedOut: m_ringingIds.remove(id); return;
        case CallKitEvent::Kind::muteToggled: return;
    }
}

QCoro::Task<> IncomingCallListener::openRecentsCall() {
    QPointer<IncomingCallListener> alive(this);
    const auto request = co_await CallKitService::instance().takeRecentsCall();
    if (!alive || !request) co_return;
    // Checked after the wait, since a call may have begun meanwhile; the request is then logged
    // and dropped.
    if (inCall()) {
        common::consoleLog(QStringLiteral("Call: Recents call to ") + request->conversationId +
                           QStringLiteral(" ignored, a call is on (page ") +
                           (CallPage::isShowing() ? QStringLiteral("true") : QStringLiteral("false")) + u')');
        co_return;
    }
    common::consoleLog(QStringLiteral("Call: calls back ") + request->conversationId + QStringLiteral(" from Recents"));
    CallsAppRouter::openCallPage(request->conversationId, request->title, request->video);
}

}  // namespace live_kit
