/*
 * Answers the app's requests to a system call UI and to audio routing on a desktop where neither
 * takes part: showing, connecting or muting a call finishes at once without effect, and queries
 * such as answeredCall and routes yield nullopt. A false from showIncoming leaves the ringing to
 * the toast and the page. One shared instance keeps the state, with call ids in m_shown and tokens
 * by call id in m_appTokens.
 */
#include "live_kit/calls/native/call_kit_service.h"

#include "common/logger.h"

namespace live_kit {

CallKitService& CallKitService::instance() {
    static CallKitService service;
    return service;
}

CallKitParams CallKitService::params(const QString& callId, bool incoming, const QString& title, bool video) {
    CallKitParams params;
    params.id = callId;
    params.callerName = title;
    params.handle = title;
    params.type = video ? 1 : 0;
    params.extra = common::Json{{"title", title.toStdString()}, {"video", video}};
    params.subtitle = incoming ? QStringLiteral("Call in progress") : QStringLiteral("Calling…");
    params.callbackText = QStringLiteral("Hang up");
    return params;
}

QCoro::Task<bool> CallKitService::showIncoming(QString callId, QString, QString, bool) {
    if (m_shown.contains(callId)) co_return true;
    // This desktop's call UI cannot ring: the desktop toast and page do.
    co_return false;
}

QCoro::Task<> CallKitService::showActive(QString, QString, QString, bool) {
    // Nothing to register where the system call UI cannot ring.
    co_return;
}

QCoro::Task<> CallKitService::endRinging(QString) { co_return; }

QCoro::Task<> CallKitService::end(QString callId) {
    // remove answers false for an id that is not in m_shown, so ending an unknown call, or the
    // same call twice, does nothing and logs nothing.
    if (!m_shown.remove(callId)) co_return;
    common::consoleLog(QStringLiteral("CallKit: app ends call ") + callId);
}

QCoro::Task<> CallKitService::setConnected(QString) { co_return; }

QCoro::Task<> CallKitService::setMuted(QString, bool) { co_return; }

QCoro::Task<std::optional<CallKitParams>> CallKitService::answeredCall() { co_return std::nullopt; }

QCoro::Task<std::optional<RecentsCall>> CallKitService::takeRecentsCall() { co_return std::nullopt; }

std::optional<QString> CallKitService::appTokenFor(const QString& callId) const {
    if (const auto it = m_appTokens.constFind(callId); it != m_appTokens.constEnd()) return *it;
    return std::nullopt;
}

QCoro::Task<std::optional<AudioRoute::Routes>> AudioRoute::routes() { co_return std::nullopt; }

QCoro::Task<> AudioRoute::stop() { co_return; }

void AudioRoute::setChangeHandler(std::function<QCoro::Task<>()>) {}

}  // namespace live_kit
