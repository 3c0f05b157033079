#include "conversation/hooks/neighbour_hooks.h"

#include "common/logger.h"
#include "common/repository_guard.h"
#include "conversation/list/chat_toasts.h"
#include "shared/framework/app_router.h"

namespace conversation {

std::optional<common::Json> SupportController::pageContext() {
    if (!pageContextHook) return std::nullopt;
    return pageContextHook();
}

QCoro::Task<> ChatNotifications::clear(QString conversationId, std::optional<qint64> upToSeq) {
    // A copy: the hook may be replaced while it runs.
    auto hook = clearHook;
    if (!hook && (conversationId.isEmpty() || upToSeq)) co_return;
    try {
        if (hook)
            co_await hook(conversationId, upToSeq);
        else
            co_await DesktopMessageNotifications::clear(conversationId);
    } catch (...) {
        common::consoleLog(QStringLiteral("Clearing the notifications of ") + conversationId +
                           QStringLiteral(" failed ") + common::exceptionText(std::current_exception()));
    }
}

namespace {
bool callsUnavailable() {
    shared::AppRouter::showSnackBar(shared::AppRouter::currentContext(), QStringLiteral("calls_unavailable"), true);
    return false;
}
}  // namespace

bool CallsAppRouter::openCallPage(const QString& conversationId, const QString& title, bool video) {
    if (!openCallPageHook) return callsUnavailable();
    openCallPageHook(conversationId, title, video);
    return true;
}

bool CallsAppRouter::openJoinCallPage(const QString& callId, const QString& title, bool companion, bool video) {
    if (!openJoinCallPageHook) return callsUnavailable();
    openJoinCallPageHook(callId, title, companion, video);
    return true;
}

bool VideoPlayerPage::open(QWidget* context, const QString& name, const QString& address) {
    if (!openHook) return false;
    openHook(context, name, address);
    return true;
}

}  // namespace conversation
