#include "live_kit/routing/calls_app_router.h"

#include "call_data/di/call_data_module.h"
#include "common/logger.h"
#include "shared/framework/app_router.h"

namespace live_kit {

namespace {

void callsUnavailable(const QString& what) {
    common::consoleLog(QStringLiteral("Call: calls are not available yet, ") + what + QStringLiteral(" not opened"));
    shared::AppRouter::showSnackBar(shared::AppRouter::currentContext(), QStringLiteral("calls_unavailable"), true);
}

CallsAppRouter::RoomCallOpener& roomCallOpener() {
    static CallsAppRouter::RoomCallOpener opener;
    return opener;
}

}  // namespace

QCoro::Task<bool> CallsAppRouter::openRoomCall(RoomCallFailureText failureText, RoomJoinStep join, QString title,
                                               bool video) {
    if (const RoomCallOpener opener = roomCallOpener()) {
        const bool opened = co_await opener(std::move(failureText), std::move(join), std::move(title), video);
        co_return opened;
    }
    callsUnavailable(QStringLiteral("a room's call"));
    co_return false;
}

void CallsAppRouter::installRoomCallOpener(RoomCallOpener opener) { roomCallOpener() = std::move(opener); }

void CallsAppRouter::openCallPage(const QString& conversationId, const QString&, bool) {
    callsUnavailable(QStringLiteral("the call of conversation ") + conversationId);
}

void CallsAppRouter::openJoinCallPage(const QString& callId, const QString&, bool, bool) {
    callsUnavailable(QStringLiteral("call ") + callId);
}

QCoro::Task<> initCalls(common::ServiceLocator& locator) {
    call_data::initCallDi(locator);
    co_return;
}

}  // namespace live_kit
