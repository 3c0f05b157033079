/*
 * Opens call pages and sees to it that a running call is shown again instead of a second one being
 * opened beside it. A room call first ends the previous call, then connects in the background
 * while its page is already visible. Pages go to a separate desktop window through showCall(), or
 * onto the navigator through pushOnPhone(); both take ownership of the page. The running call
 * itself is held by ActiveCall, which pages, windows and the connecting coroutine all refer to.
 */
#include "live_kit/routing/calls_app_router.h"

#include <qcoro/qcorotimer.h>
#include <QDateTime>
#include <QTimer>
#include <QVariantAnimation>

#include "common/completer.h"
#include "common/detach.h"
#include "common/logger.h"
#include "common/service_locator.h"
#include "live_kit/calls/active_call.h"
#include "live_kit/calls/call_live_kit_controller.h"
#include "live_kit/calls/call_page.h"
#include "live_kit/calls/native/call_kit_service.h"
#include "shared/desktop/desktop_windows.h"
#include "shared/framework/app_router.h"
#include "shared/framework/navigator.h"
#include "shared/theme/motion.h"

namespace live_kit {

namespace {

// The opener the service locator's wiring installed; a reset locator has none.
struct InstalledOpener {
    CallsAppRouter::RoomCallOpener opener;
};

CallsAppRouter::RoomCallOpener& roomCallOpener() { return common::wiringState<InstalledOpener>()->opener; }

const QString kCallWindow = QStringLiteral("call");

// Slides a pushed call page up from below, and back down.
class CallSlideRoute : public shared::Route {
public:
    CallSlideRoute(QWidget* page, shared::RouteSettings settings) : Route(std::move(settings)), m_page(page) {}
    bool isOpaque() const override { return false; }
    QWidget* build(QWidget* host) override {
        m_page->setParent(host);
        return m_page;
    }
    void animateIn() override { slide(1, 0, 350, QEasingCurve::OutCubic, nullptr); }
    void animateOut(std::function<void()> done) override { slide(0, 1, 280, QEasingCurve::InCubic, std::move(done)); }

private:
    // The values are shares of the page's height: 0 is in place, 1 is fully below. At a height of
    // 800, 0.25 puts the page at y = 200. The height is read at every step, so a resize during the
    // slide still ends in the right place.
    void slide(qreal from, qreal to, int ms, QEasingCurve::Type curve, std::function<void()> done) {
        QWidget* page = widget();
        auto* animation = new QVariantAnimation(page);
        animation->setDuration(shared::motion::duration(ms));
        animation->setStartValue(from);
        animation->setEndValue(to);
        animation->setEasingCurve(curve);
        QObject::connect(animation, &QVariantAnimation::valueChanged, page,
                         [page](const QVariant& v) { page->move(0, int(v.toReal() * page->height())); });
        QObject::connect(animation, &QVariantAnimation::finished, page, [done = std::move(done)] {
            if (done) done();
        });
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    }
    QWidget* m_page;
};

// The connect of a call begun without a page, kept for the page that attaches.
QCoro::Task<> connectRoom(std::shared_ptr<ActiveCall> call, CallsAppRouter::RoomJoinStep join,
                          CallsAppRouter::RoomCallFailureText failureText, QString title, bool video) {
    // The shared `call` stays alive across the await, while the controller is merely watched. With
    // no controller, the result is still completed, as false.
    QPointer<CallLiveKitController> controller = call->controller();
    bool connected = false;
    if (controller) {
        connected = co_await controller->connectTo(
            [join](bool effective) { return join(effective); },
            [failureText](const QString& code) { return failureText ? failureText(code) : std::nullopt; }, title,
            video);
    }
    if (call->connectResult) call->connectResult->complete(connected);
}

}  // namespace

QCoro::Task<> CallsAppRouter::untilCallPageCloses() {
    // Waits at most 40 * 50 ms, about 2 seconds, and then goes on even if a page is still showing.
    for (int i = 0; i < 40 && CallPage::isShowing(); ++i) co_await QCoro::sleepFor(std::chrono::milliseconds(50));
}

// Returns true once the call is shown, not once it is connected; that outcome goes to the call's
// connectResult. An installed opener takes over the whole task and its answer is passed on.
QCoro::Task<bool> CallsAppRouter::openRoomCall(RoomCallFailureText failureText, RoomJoinStep join, QString title,
                                               bool video) {
    // A copy, so that installing another opener during the await does not destroy the one running.
    if (const RoomCallOpener opener = roomCallOpener()) {
        const bool opened = co_await opener(std::move(failureText), std::move(join), std::move(title), video);
        co_return opened;
    }
    // The old call is hung up and its page given time to close before the call ends, and all of
    // that comes before the new one begins.
    if (const auto previous = ActiveCall::current()) {
        if (QPointer<CallLiveKitController> controller = previous->controller()) co_await controller->hangUp();
        co_await untilCallPageCloses();
        previous->end();
    }
    auto call = ActiveCall::begin(title);
    // Must exist before connectRoom(), which starts running at once and reports into it.
    call->connectResult.emplace();
    common::detach(connectRoom(call, std::move(join), std::move(failureText), title, video),
                   QStringLiteral("Call: room connect"));
    showCall(CallPage::resumed(), title);
    co_return true;
}

void CallsAppRouter::installRoomCallOpener(RoomCallOpener opener) { roomCallOpener() = std::move(opener); }

void CallsAppRouter::openCallPage(const QString& conversationId, const QString& title, bool video) {
    // A running call wins: it is brought forward and the arguments given here are not used.
    if (ActiveCall::current()) return openActiveCall();
    showCall(new CallPage({.title = title, .conversationId = conversationId, .video = video}), title);
}

void CallsAppRouter::openJoinCallPage(const QString& callId, const QString& title, bool companion, bool video) {
    if (ActiveCall::current()) return openActiveCall();
    showCall(new CallPage({.title = title, .callId = callId, .video = video, .companion = companion}), title);
}

void CallsAppRouter::openActiveCall() {
    if (!ActiveCall::current()) return;
    // A call window is focused if there is one; failing that, a page is pushed unless one already
    // shows.
    if (shared::DesktopWindows::focus(kCallWindow)) return;
    if (!CallPage::isShowing()) pushOnPhone(CallPage::resumed());
}

void CallsAppRouter::showCall(CallPage* page, const QString& title) {
    // With a call window already open the new page is not needed, and as its owner this method
    // deletes it.
    if (shared::DesktopWindows::focus(kCallWindow)) {
        delete page;
        return;
    }
    QPointer<CallPage> held(page);
    // The page and title are passed as parameters, which the coroutine keeps in its own frame.
    // Captures would be lost with the temporary lambda at the first suspension.
    common::detach(
        [](QPointer<CallPage> held, QString title) -> QCoro::Task<> {
            // A window that could not be made never took the page.
            const auto dropUnclaimed = [&held] {
                if (held && !held->parent()) delete held.data();
            };
            try {
                co_await shared::DesktopWindows::open(
                    [held]() -> QWidget* {
                        // Closing the window during a call asks first.
                        return new shared::WindowCloseGuard(
                            [held] {
                                // True while the call is connected or connecting. A page already
                                // gone, or one without a call or controller, gives false.
                                const auto call = held ? held->activeCall() : nullptr;
                                const auto* c = call ? call->controller() : nullptr;
                                return c && (c->connected.value() || c->connecting.value());
                            },
                            [](QWidget* context) { return CallPage::askToLeave(context); }, held.data());
                    },
                    kCallWindow, QSize(420, 480), QSize(960, 680), title);
            } catch (...) {
                dropUnclaimed();
                // The failure is passed on after the clean-up, so that common::detach receives it.
                throw;
            }
            dropUnclaimed();
        }(held, title),
        QStringLiteral("Call: open the call window"));
}

void CallsAppRouter::pushOnPhone(CallPage* page) {
    // Without a navigator nothing would take the page, so it is deleted here.
    if (!shared::AppRouter::navigator()) {
        common::consoleLog(QStringLiteral("Call: no navigator to show the call on"));
        delete page;
        return;
    }
    // The time in milliseconds gives the routes of successive calls different names.
    const QString name = QStringLiteral("call_") + QString::number(QDateTime::currentMSecsSinceEpoch());
    common::detach(
        shared::AppRouter::navigator()->push(std::make_unique<CallSlideRoute>(page, shared::RouteSettings{name, {}})),
        QStringLiteral("Call: push the call page"));
}

QCoro::Task<> initCalls(common::ServiceLocator&) {
    CallKitService::instance();
    // Nothing is awaited here; co_return is what makes the function a coroutine.
    co_return;
}

}  // namespace live_kit
