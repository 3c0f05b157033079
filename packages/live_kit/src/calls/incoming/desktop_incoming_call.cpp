/*
 * Rings an incoming call on the desktop with a toast and the call page in the window, and turns
 * the user's answer into accepting, declining or opening the call. The ring() call records the
 * call in one shared toast state, starts the toast, then the page or a sound, and subscribes to
 * the time-out, the call's updates and the toast's actions. Whichever comes first clears that
 * state, and later events for the same call then find nothing to end. The toast travels as a text
 * payload that names the action and the call. Showing runs detached and may wait for a photo, so
 * it checks the shared state again before the toast appears, and hiding waits for a show under
 * way.
 */
#include "live_kit/calls/incoming/desktop_incoming_call.h"

#include <array>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include "calls/incoming/incoming_support.h"
#include "common/completer.h"
#include "common/detach.h"
#include "common/logger.h"
#include "common/repository_guard.h"
#include "common/service_locator.h"
#include "live_kit/calls/call_support.h"
#include "live_kit/calls/incoming/incoming_call_page.h"
#include "shared/desktop/desktop_windows.h"
#include "shared/framework/app_router.h"
#include "shared/framework/desktop_notifications.h"
#include "shared/framework/toast_traffic.h"
#include "shared/framework/translations.h"

namespace live_kit {

using call_domain::CallRingingEntity;

// ---- DesktopCallAlert ----

namespace {

const QString kCallPrefix = QStringLiteral("call:");

// The names go into toast payloads and are read back by parse(). An action missing from this table
// would get an empty name, and its payload would not parse.
constexpr std::array<std::pair<DesktopCallAction, const char*>, 5> kActionNames{{
    {DesktopCallAction::acceptVideo, "acceptVideo"},
    {DesktopCallAction::acceptAudio, "acceptAudio"},
    {DesktopCallAction::decline, "decline"},
    {DesktopCallAction::dismiss, "dismiss"},
    {DesktopCallAction::open, "open"},
}};

QString actionName(DesktopCallAction action) {
    for (const auto& [value, name] : kActionNames)
        if (value == action) return QString::fromLatin1(name);
    return {};
}

std::shared_ptr<shared::ToastTraffic<DesktopCallToastAction>> traffic() {
    return shared::ToastTraffic<DesktopCallToastAction>::of(&DesktopCallAlert::parse);
}

// Waits until `done` says so or `timeout` passes; false on the time-out or
// once `reply` is gone.
QCoro::Task<bool> waitFor(QPointer<QNetworkReply> reply, std::function<bool()> done,
                          std::chrono::milliseconds timeout) {
    // Besides a missing reply, the condition may hold already. It is tested first because a signal
    // emitted before the connections below will not come again.
    if (!reply) co_return false;
    if (done()) co_return true;
    // The time-out, the reply's signals and its destruction all race to settle this, so each one
    // checks that it is still open before completing it.
    common::Completer<bool> settled;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [settled]() mutable {
        if (!settled.isCompleted()) settled.complete(false);
    });
    const auto check = [settled, done]() mutable {
        if (!settled.isCompleted() && done()) settled.complete(true);
    };
    // The timer is the context object of these connections. It dies with the coroutine, and the
    // connections go with it, so no late signal reaches a finished wait.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &timer, check);
    QObject::connect(reply, &QNetworkReply::readyRead, &timer, check);
    QObject::connect(reply, &QNetworkReply::finished, &timer, check);
    // Without this, a reply deleted during the wait would leave the caller waiting for the whole
    // time-out.
    QObject::connect(reply, &QObject::destroyed, &timer, [settled]() mutable {
        if (!settled.isCompleted()) settled.complete(false);
    });
    timer.start(timeout);
    const bool ok = co_await settled.future();
    co_return ok;
}

// A reply that fails before any HTTP answer has no status at all. Counting a finished reply too
// ends the wait at once in that case.
bool hasStatus(QNetworkReply* reply) {
    return reply->isFinished() || reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
}

}  // namespace

// Builds the text that parse() takes apart: declining call 42 gives "call:decline:42".
QString DesktopCallAlert::payload(DesktopCallAction action, const QString& callId) {
    return kCallPrefix + actionName(action) + u':' + callId;
}

// Splits at the first colon after the prefix, so the call id may contain colons itself:
// "call:open:a:b" gives open and "a:b". A foreign prefix, a missing colon or an unknown action
// name gives nothing.
std::optional<DesktopCallToastAction> DesktopCallAlert::parse(const QString& payload) {
    if (!payload.startsWith(kCallPrefix)) return std::nullopt;
    const QString rest = payload.mid(kCallPrefix.size());
    const qsizetype colon = rest.indexOf(u':');
    if (colon < 0) return std::nullopt;
    const QString name = rest.left(colon);
    for (const auto& [action, text] : kActionNames)
        if (name == QLatin1String(text)) return DesktopCallToastAction{action, rest.mid(colon + 1)};
    return std::nullopt;
}

common::Stream<DesktopCallToastAction> DesktopCallAlert::actions() { return traffic()->actions(); }

QString DesktopCallAlert::photoFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/caller_photos");
}

// Returns the path of the stored picture, or nothing. A failure is no reason to hold back the
// call: show() goes on without a picture.
QCoro::Task<std::optional<QString>> DesktopCallAlert::downloadPhoto(std::optional<QString> address) {
    if (!address || address->isEmpty()) co_return std::nullopt;
    const auto failed = [](const QString& why) {
        common::consoleLog(QStringLiteral("Call: caller photo download failed ") + why);
        return std::optional<QString>();
    };
    const QUrl url(*address);
    // The photo is an HTTP GET: no other scheme is fetched.
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        co_return failed(QStringLiteral("not an http address"));

    // The user's own cache folder, which nobody else may enter: no one can
    // plant a link where the photo is written.
    const QString folder = photoFolder();
    if (!QDir().mkpath(folder) ||
        !QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        co_return failed(QStringLiteral("no private folder for photos"));
    // The file name depends only on the address, not on the call, so repeated calls with the same
    // photo address write to the same file instead of piling up new ones.
    const int n = shared::DesktopNotifications::idFor(*address);
    const QString path = folder + QStringLiteral("/quorvel_caller_") + QString::number(n);

    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    // This limit is about a stalled transfer, while the two waits below each bound their own
    // phase. Headers and body together can therefore take up to twice kPhotoTimeout.
    request.setTransferTimeout(int(kPhotoTimeout.count()));
    QPointer<QNetworkReply> reply = manager.get(request);
    std::optional<QString> result;
    // Waits only for the status, not for the body, so that an answer other than 200 is turned away
    // before a file is opened.
    if (!co_await waitFor(
            reply, [reply] { return reply && hasStatus(reply); }, kPhotoTimeout)) {
        result = failed(QStringLiteral("time-out waiting for the answer"));
    } else if (const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(); status != 200) {
        // Status 0 means that no HTTP answer came, and the network error is logged. A real status
        // such as 404 just means no photo, without a log line.
        if (reply->error() != QNetworkReply::NoError && status == 0) result = failed(reply->errorString());
    } else {
        // A new file, renamed over the photo only once the whole body is in.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            result = failed(file.errorString());
        } else {
            auto* body = reply.data();
            const auto drain = [&file, body] { file.write(body->readAll()); };
            // Connected before the first drain: bytes that are already buffered are taken by the
            // direct call below, and later ones by the signal. The body goes to the file as it
            // arrives.
            const QMetaObject::Connection draining = QObject::connect(body, &QNetworkReply::readyRead, body, drain);
            drain();
            const bool finished = co_await waitFor(
                reply, [reply] { return reply && reply->isFinished(); }, kPhotoTimeout);
            // The lambda refers to the local file, so the connection must be gone before the file
            // is.
            QObject::disconnect(draining);
            if (!finished) {
                // Gives up the temporary file; a photo stored earlier under this path stays as it
                // was.
                file.cancelWriting();
                result = failed(QStringLiteral("time-out waiting for the body"));
            } else if (reply->error() != QNetworkReply::NoError) {
                file.cancelWriting();
                result = failed(reply->errorString());
            } else {
                // Picks up what arrived after the last drain. Only then does the commit put the
                // file in place, and the path is returned only if that worked.
                file.write(reply->readAll());
                if (file.commit())
                    result = path;
                else
                    result = failed(file.errorString());
            }
        }
    }
    // The client is closed at once, whatever happened.
    if (reply) {
        // After a time-out the transfer may still be running; aborting ends it instead of letting
        // it go on unread.
        reply->abort();
        reply->deleteLater();
    }
    co_return result;
}

QCoro::Task<> DesktopCallAlert::show(QString acceptAudioLabel, QString acceptVideoLabel, QString callId,
                                     QString declineLabel, std::optional<QString> photoUrl, QString body,
                                     QString title) {
    // Marks the toast of this call as being shown for as long as this coroutine runs. hide() looks
    // for that mark and waits for it.
    const auto showing = traffic()->showStarts(callId);
    try {
        if (co_await shared::DesktopNotifications::initialize()) {
            const std::optional<QString> photo = co_await downloadPhoto(photoUrl);
            // A call that stopped ringing during the download shows no toast.
            if (DesktopIncomingCall::ringingCallId() == callId) {
                shared::ToastDetails details;
                details.actions = {{acceptVideoLabel, payload(DesktopCallAction::acceptVideo, callId)},
                                   {acceptAudioLabel, payload(DesktopCallAction::acceptAudio, callId)},
                                   {declineLabel, payload(DesktopCallAction::decline, callId)}};
                // Empty when there is no photo or its download failed; the toast is shown all the
                // same.
                details.imagePath = photo;
                details.urgency = shared::ToastUrgency::critical;
                details.category = QStringLiteral("call.incoming");
                details.persistent = true;
                // The program loops its own ring.
                details.hints = {{QStringLiteral("suppress-sound"), true}};
                // The notification number comes from the call id, and hide() derives the same
                // number to cancel it. Clicking the toast itself, not one of its buttons, sends
                // the open action.
                co_await shared::DesktopNotifications::plugin().show(shared::DesktopNotifications::idFor(callId), title,
                                                                     body, details,
                                                                     payload(DesktopCallAction::open, callId));
            }
        }
    } catch (...) {
        // ring() starts this detached, so nobody is there to catch a failure. It is logged here,
        // and the page or the sound rings on regardless.
        common::consoleLog(QStringLiteral("Call: incoming call notification failed ") +
                           common::exceptionText(std::current_exception()));
    }
}

QCoro::Task<> DesktopCallAlert::hide(QString callId) {
    // A cancel sent while the show is still under way could arrive before the toast exists, and
    // the toast would then stay on the screen for a call that is over.
    if (const auto shown = traffic()->showUnderWay(callId)) co_await shown->future();
    try {
        if (!co_await shared::DesktopNotifications::initialize()) co_return;
        co_await shared::DesktopNotifications::plugin().cancel(shared::DesktopNotifications::idFor(callId));
    } catch (...) {
        common::consoleLog(QStringLiteral("Call: incoming call notification hide failed ") +
                           common::exceptionText(std::current_exception()));
    }
}

// ---- DesktopIncomingCall ----

namespace {

// The toast that rings now, as the service locator's wiring keeps it; a
// reset locator rings nothing.
struct RingingToast {
    // A set id is what counts as ringing; show() compares against it after the download. The other
    // members serve this one call and are replaced together with it.
    std::optional<QString> callId;
    common::Subscription updates;
    common::Subscription actions;
    std::shared_ptr<void> timer;
    // Each ring has its own, made when it starts and let go when it ends.
    std::unique_ptr<IncomingRing> ring;

    ~RingingToast() {
        // Past the application object the sound module may be gone: a ring
        // still playing at the very end is let go, not deleted.
        if (ring && !QCoreApplication::instance()) (void)ring.release();
    }
};

RingingToast& toast() { return *common::wiringState<RingingToast>(); }

// Ends the bookkeeping of the ringing toast; the toast itself stays.
void stopToast() {
    // May run when nothing rings. Letting go of the ring also stops its sound, through the
    // destructor of IncomingRing.
    RingingToast& t = toast();
    t.callId.reset();
    t.updates.cancel();
    t.actions.cancel();
    t.timer.reset();
    t.ring.reset();
}

void endToast(const QString& callId) {
    // Only the call that rings now can be ended: if call B has taken over from call A, a late end
    // for A must not silence B.
    if (toast().callId != callId) return;
    stopToast();
    // The state is cleared before this, so a show that is still downloading its photo finds its
    // call no longer ringing and brings up no toast. The wait in hide() is then over soon.
    common::detach(DesktopCallAlert::hide(callId), QStringLiteral("Call: hide the incoming call toast"));
}

// Carries out one answer given on the toast. The ring and all subscriptions end first, for every
// action; after open, the page has taken over the call.
void onAction(const CallRingingEntity& ringing, DesktopCallAction action, const QString& ssoId) {
    // The notification service removes a toast that was acted on.
    stopToast();
    // Answered on the toast: the page in the window goes with its ring.
    if (action != DesktopCallAction::open) IncomingCallPage::closeFor(ringing.call.id);
    switch (action) {
        case DesktopCallAction::acceptVideo: return incoming::acceptCall(ringing, true);
        case DesktopCallAction::acceptAudio: return incoming::acceptCall(ringing, false);
        case DesktopCallAction::decline:
        // Closing the toast declines the call, just like the decline button.
        case DesktopCallAction::dismiss: return incoming::declineCall(ringing.call.id, std::nullopt);
        case DesktopCallAction::open:
            // The window comes forward with the call's page, which rings there already.
            shared::DesktopWindows::showMain();
            // The page is usually up already, since ring() opened it; pushing it again would stack
            // a second page for the same call.
            if (IncomingCallPage::shownCallId() == ringing.call.id) return;
            if (!shared::AppRouter::navigator()) {
                common::consoleLog(QStringLiteral("Call: no navigator to show the incoming call on"));
                return;
            }
            common::detach(shared::AppRouter::pushSlideRightAny(new IncomingCallPage(ringing, ssoId)),
                           QStringLiteral("Call: open the incoming call page"));
            return;
    }
}

}  // namespace

// Takes over from any call that was ringing before, since there is a single toast state. The old
// timer and subscriptions go first, so they cannot act on the new call.
void DesktopIncomingCall::ring(const CallRingingEntity& ringing, const QString& ssoId) {
    stopToast();
    RingingToast& t = toast();
    const QString callId = ringing.call.id;
    // Must be set before the show is started, because show() brings up a toast only for the call
    // recorded here.
    t.callId = callId;
    const QString callerName = ringing.caller ? ringing.caller->name() : QString();
    // A direct call's text leaves out the name. Otherwise the caller is named in it, and an
    // unknown caller gives an empty name.
    const QString body = ringing.isDirect() ? shared::tr(QStringLiteral("call_is_calling_you"))
                                            : shared::tr(QStringLiteral("call_is_calling"), {callerName});
    common::detach(
        DesktopCallAlert::show(shared::tr(QStringLiteral("call_accept_with_audio")),
                               shared::tr(QStringLiteral("call_accept_with_video")), callId,
                               shared::tr(QStringLiteral("call_decline_call")),
                               ringing.caller ? ringing.caller->photoUrl : std::nullopt, body, ringing.title()),
        QStringLiteral("Call: show the incoming call toast"));
    // In the window too, whatever the desktop's toasts do: the incoming call
    // page shows the call with its answers and rings it; without a window to
    // show it in, the toast rings.
    if (shared::AppRouter::navigator() && IncomingCallPage::shownCallId() != callId) {
        common::detach(shared::AppRouter::pushSlideRightAny(new IncomingCallPage(ringing, ssoId)),
                       QStringLiteral("Call: open the incoming call page"));
    } else if (!IncomingCallPage::shownCallId()) {
        // Reached with no page shown at all, which here means that there was no navigator to open
        // one on. If this call's page is already up, neither branch runs, so the call does not
        // ring twice.
        t.ring = std::make_unique<IncomingRing>(QStringLiteral("Call: ringtone failed "));
        t.ring->start();
    }
    // Ends the ring after kRingTime if neither an answer nor an update has done so. The handle is
    // kept in the toast state, so ending the ring earlier also stops the timer.
    t.timer = CallClock::current().after(kRingTime, [callId] { endToast(callId); });
    // Covers changes made elsewhere: when an update says that the call rings no more for this
    // user, the toast goes without any action here.
    t.updates = incoming::listenCallUpdates(callId, [callId, ssoId](const call_domain::CallEntity& call) {
        if (incoming::ringsNoMore(call, ssoId)) endToast(callId);
    });
    // The stream is shared by the toasts of all calls, so an action is taken up only when its call
    // id matches this ring.
    t.actions = DesktopCallAlert::actions().listen([ringing, ssoId](const DesktopCallToastAction& record) {
        if (record.callId == ringing.call.id) onAction(ringing, record.action, ssoId);
    });
}

void DesktopIncomingCall::end(const QString& callId) { endToast(callId); }

std::optional<QString> DesktopIncomingCall::ringingCallId() { return toast().callId; }

// Tells only about the toast's own sound. While the page does the ringing this is false, although
// a call may well be ringing.
bool DesktopIncomingCall::ringPlaying() { return toast().ring && toast().ring->playing(); }

}  // namespace live_kit
