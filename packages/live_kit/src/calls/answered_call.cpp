/*
 * Turns an answer given in the system's call UI into a running call with its page. Answers arrive
 * by the event stream or, if given before start(), by a single query; both end in joinAnswered(),
 * which first hangs up a different current call and then begins the new one. The Bridge holds what
 * must survive between these steps: the ids of calls whose controller has none yet, the id being
 * switched to and the connection watches. Its maps are keyed by weak pointers, so they do not keep
 * a call alive.
 */
#include "live_kit/calls/answered_call.h"

#include <map>
#include <memory>

#include "common/detach.h"
#include "common/logger.h"
#include "common/service_locator.h"
#include "live_kit/calls/active_call.h"
#include "live_kit/calls/call_page.h"
#include "live_kit/calls/native/call_kit_service.h"
#include "live_kit/routing/calls_app_router.h"
#include "shared/framework/app_router.h"

namespace live_kit {

namespace {

// The bridge from the call UI's answers as the service locator's wiring keeps
// it; a reset locator has started none.
struct Bridge {
    common::Subscription events;
    // The answered call id of each call it began, read while the call's
    // controller has no call yet.
    std::map<std::weak_ptr<ActiveCall>, QString, std::owner_less<std::weak_ptr<ActiveCall>>> answeredIds;
    std::optional<QString> switchingTo;
    // Watches the connection of each call it began, until its first loss.
    std::map<std::weak_ptr<ActiveCall>, common::Subscription, std::owner_less<std::weak_ptr<ActiveCall>>> watches;
};

// Hold it across an await: a reset in between leaves it to the one who holds it.
std::shared_ptr<Bridge> heldBridge() { return common::wiringState<Bridge>(); }

// The wiring owns the state behind this reference, so it is for use within one turn, not across an
// await.
Bridge& bridge() { return *heldBridge(); }

// Gone calls stay in the maps as expired keys until this sweep; owner_less keeps their order valid
// even then.
void forgetGone() {
    std::erase_if(bridge().answeredIds, [](const auto& entry) { return entry.first.expired(); });
    std::erase_if(bridge().watches, [](const auto& entry) { return entry.first.expired(); });
}

// The controller's own id wins. Before the join has given it one, the answered id stands in; a
// call begun elsewhere may have neither yet.
std::optional<QString> idOf(const std::shared_ptr<ActiveCall>& call) {
    if (const auto* controller = call->controller(); controller && controller->call.value())
        return controller->call.value()->id;
    if (const auto it = bridge().answeredIds.find(call); it != bridge().answeredIds.end()) return it->second;
    return std::nullopt;
}

std::optional<QString> textAt(const common::Json& extra, const char* key) {
    if (!extra.is_object()) return std::nullopt;
    const auto it = extra.find(key);
    if (it == extra.end() || !it->is_string()) return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

// Ends the call the first time its room is no longer connected, unless its
// page shows or it runs minimized.
void endWhenOver(const std::shared_ptr<ActiveCall>& call) {
    // The checker holds the call weakly, since it is stored in the watch and would otherwise keep
    // the call alive.
    CallLiveKitController* controller = call->controller();
    if (!controller) return;
    std::weak_ptr<ActiveCall> weak = call;
    const auto check = [weak](bool connected) {
        if (connected) return;
        const auto self = weak.lock();
        if (!self) return;
        // Stops watching: the subscription goes after this call returns.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [weak] { bridge().watches.erase(weak); }, Qt::QueuedConnection);
        if (self == ActiveCall::current() && !CallPage::isShowing() && !ActiveCall::minimized()) self->end();
    };
    // The room may have been lost between the join and this point, so that case is checked at once
    // and needs no watch.
    if (!controller->connected.value()) return check(false);
    bridge().watches[weak] =
        controller->connected.listen([check](const bool& connected) { check(connected); }, controller);
}

QCoro::Task<> onJoined(std::shared_ptr<ActiveCall> call, QString id, QCoro::Task<bool> future) {
    // A join that throws leaves this coroutine here, and the error goes to the detach that started
    // it.
    const bool joined = co_await std::move(future);
    if (joined) {
        endWhenOver(call);
        co_return;
    }
    common::consoleLog(QStringLiteral("Call: joining ") + id + QStringLiteral(" failed"));
    // A showing page reports the failure itself.
    if (!CallPage::isShowing()) call->end();
}

}  // namespace

void AnsweredCall::start() {
    // Calling start() again adds no second listener. The query below does run again, but an answer
    // already joined leads joinAnswered() just to openPage().
    if (!bridge().events.isActive()) {
        bridge().events = CallKitService::instance().events().listen([](const CallKitEvent& event) {
            if (event.kind == CallKitEvent::Kind::accepted && event.params) join(*event.params);
        });
    }
    common::detach(joinAnsweredBeforeStart(), QStringLiteral("Call: join the call answered before the start"));
}

// Ends listening for new answers; a join already under way goes on.
void AnsweredCall::stop() { bridge().events.cancel(); }

bool AnsweredCall::isStarted() { return bridge().events.isActive(); }

std::optional<QString> AnsweredCall::switchingTo() { return bridge().switchingTo; }

void AnsweredCall::join(const CallKitParams& params) {
    common::detach(joinAnswered(params), QStringLiteral("Call: join the answered call"));
}

std::optional<QString> AnsweredCall::appToken(const CallKitParams& params) {
    // An empty token in the extra data counts as missing, and the service is asked instead.
    if (auto token = textAt(params.extra, "app_token"); token && !token->isEmpty()) return token;
    return CallKitService::instance().appTokenFor(params.id);
}

QCoro::Task<> AnsweredCall::joinAnsweredBeforeStart() {
    const auto params = co_await CallKitService::instance().answeredCall();
    if (params) join(*params);
}

QCoro::Task<> AnsweredCall::joinAnswered(CallKitParams params) {
    const QString id = params.id;
    // Keeps the Bridge alive over the awaits below, even if the locator is reset meanwhile.
    const auto held = heldBridge();
    Bridge& b = *held;
    forgetGone();
    // The same call answered twice during a switch is joined once.
    if (b.switchingTo == id) co_return;
    if (const auto active = ActiveCall::current()) {
        const auto activeId = idOf(active);
        // An unknown id is taken as the same call, so a call still being set up is shown and not
        // hung up.
        if (!activeId || *activeId == id) {
            openPage();
            co_return;
        }
        common::consoleLog(QStringLiteral("Call: ") + id + QStringLiteral(" answered during ") + *activeId +
                           QStringLiteral(", which is hung up"));
        // Set before the first await so that repeated answers see it, and cleared on both ways
        // out; left behind, it would block later answers to this id.
        b.switchingTo = id;
        try {
            if (QPointer<CallLiveKitController> controller = active->controller()) co_await controller->hangUp();
            co_await CallsAppRouter::untilCallPageCloses();
        } catch (...) {
            b.switchingTo.reset();
            throw;
        }
        b.switchingTo.reset();
    }
    const common::Json extra = params.extra.is_object() ? params.extra : common::Json::object();
    const QString title = textAt(extra, "title").value_or(params.callerName);
    // A boolean in the extra data decides, even against the type: false with type 1 joins without
    // video.
    const auto video =
        extra.contains("video") && extra["video"].is_boolean() ? extra["video"].get<bool>() : params.type == 1;
    common::consoleLog(QStringLiteral("Call: joins ") + id + QStringLiteral(", answered in the call UI"));
    const auto call = ActiveCall::begin(title);
    // Recorded before the join is started, so idOf() can already name the call for an answer that
    // comes in meanwhile.
    b.answeredIds[call] = id;
    CallLiveKitController* controller = call->controller();
    call->connectResult.emplace();
    auto connected = *call->connectResult;
    // The lambda gets its values as parameters, not captures: parameters live in the coroutine's
    // frame, while the lambda object is gone before a suspended join resumes. If the controller
    // has gone, the result is false, so onJoined() still gets an answer.
    common::detach(
        [](QPointer<CallLiveKitController> controller, QString id, std::optional<QString> token, QString title,
           bool video, common::Completer<bool> result) -> QCoro::Task<> {
            bool joined = false;
            if (controller) joined = co_await controller->join(id, token, title, video);
            result.complete(joined);
        }(controller, id, appToken(params), title, video, connected),
        QStringLiteral("Call: join"));
    common::detach(onJoined(call, id, connected.future()), QStringLiteral("Call: watch the answered call"));
    openPage();
}

void AnsweredCall::openPage() {
    // Without a navigator there is nowhere to show the page, and a minimized call stays minimized.
    const auto call = ActiveCall::current();
    if (!call || CallPage::isShowing() || ActiveCall::minimized() || !shared::AppRouter::navigator()) return;
    CallsAppRouter::showCall(CallPage::resumed(), call->title());
}

}  // namespace live_kit
