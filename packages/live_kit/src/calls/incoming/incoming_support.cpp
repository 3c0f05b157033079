/*
 * Holds the steps the incoming call code shares: telling when a ring is over, following one call's
 * updates, and declining or accepting. Services are looked up in the locator when needed, and a
 * missing one leads to no updates or a logged failure rather than a crash. Declining runs
 * detached, so its callers do not wait for the outcome.
 */
#include "calls/incoming/incoming_support.h"

#include "call_domain/usecases/call_use_cases.h"
#include "common/detach.h"
#include "common/logger.h"
#include "common/service_locator.h"
#include "live_kit/calls/call_page.h"
#include "live_kit/routing/calls_app_router.h"
#include "websocket/usecases/realtime_use_cases.h"

namespace live_kit::incoming {

// A call that is over stops ringing for everyone. In a live call any known state other than
// ringing, busy included, ends it, while a missing participant or state lets it ring on.
bool ringsNoMore(const call_domain::CallEntity& call, const QString& ssoId) {
    if (!call.isLive()) return true;
    const auto me = call.participant(ssoId);
    return me && me->state && *me->state != call_domain::CallParticipantState::ringing;
}

common::Subscription listenCallUpdates(const QString& callId,
                                       std::function<void(const call_domain::CallEntity&)> onUpdate, QObject* context) {
    auto& locator = common::ServiceLocator::instance();
    // Without the realtime service the caller gets an empty subscription and no updates.
    if (!locator.isRegistered<websocket::StreamRealtimeEventsUseCase>()) return {};
    return locator.get<websocket::StreamRealtimeEventsUseCase>()->call().listen(
        [callId, onUpdate = std::move(onUpdate)](const websocket::RealtimeEvent& event) {
            // The parser is looked up for each event, so the subscription follows whatever is
            // registered at that moment.
            auto& l = common::ServiceLocator::instance();
            if (!l.isRegistered<call_domain::ParseCallUpdatedUseCase>()) return;
            const auto call = l.get<call_domain::ParseCallUpdatedUseCase>()->call(event.payload);
            if (call && call->id == callId) onUpdate(*call);
        },
        context);
}

void declineCall(const QString& callId, const std::optional<QString>& appToken) {
    // The lambda takes parameters instead of captures: a coroutine copies its parameters into its
    // own frame, whereas captures would die with the temporary lambda at the first wait.
    common::detach(
        [](QString id, std::optional<QString> token) -> QCoro::Task<> {
            auto& locator = common::ServiceLocator::instance();
            if (!locator.isRegistered<call_domain::DeclineCallUseCase>()) {
                common::consoleLog(QStringLiteral("Call: decline failed, no calls service"));
                co_return;
            }
            const auto result = co_await locator.get<call_domain::DeclineCallUseCase>()->call({id, token});
            if (result.isLeft())
                common::consoleLog(QStringLiteral("Call: decline failed ") +
                                   (result.left() ? result.left()->toString() : QStringLiteral("null")));
        }(callId, appToken),
        QStringLiteral("Call: decline"));
}

// The video flag is the user's choice, not how the call began: a video call answered with the
// voice button passes false.
void acceptCall(const call_domain::CallRingingEntity& ringing, bool video) {
    const QString title = ringing.title();
    CallsAppRouter::showCall(new CallPage({.title = title, .callId = ringing.call.id, .video = video}), title);
}

}  // namespace live_kit::incoming
