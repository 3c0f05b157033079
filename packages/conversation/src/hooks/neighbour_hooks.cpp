/*
 * Reaches features wired in from elsewhere through hooks kept in shared holder objects, with a
 * fallback when a hook is not set. The static entries fetch the current holder, copy its hook and
 * then run the copy. With no hook the page context is absent, a plain clear goes to the desktop
 * toasts, and the call pages show a snack bar and report false. The last two functions decide
 * which addresses may be opened outside the app and pass those on to the launcher.
 */
#include "conversation/hooks/neighbour_hooks.h"

#include <QFileInfo>

#include "common/detach.h"
#include "common/logger.h"
#include "common/repository_guard.h"
#include "conversation/list/chat_toasts.h"
#include "conversation/services/registered.h"
#include "shared/framework/app_router.h"
#include "shared/framework/url_launcher.h"

namespace conversation {

std::shared_ptr<SupportController> SupportController::of() { return common::wiringState<SupportController>(); }

std::optional<common::Json> SupportController::pageContext() {
    const auto hook = of()->pageContextHook;
    if (!hook) return std::nullopt;
    return hook();
}

std::shared_ptr<ChatNotifications> ChatNotifications::of() { return common::wiringState<ChatNotifications>(); }

QCoro::Task<> ChatNotifications::clear(QString conversationId, std::optional<qint64> upToSeq) {
    // A copy: the hook may be replaced while it runs.
    auto hook = of()->clearHook;
    // The fallback knows only a conversation id, so a clear bounded by upToSeq ends here instead
    // of removing the toast for later messages too. A bound of 0 still counts as set.
    if (!hook && (conversationId.isEmpty() || upToSeq)) co_return;
    try {
        if (hook)
            co_await hook(conversationId, upToSeq);
        else
            co_await DesktopMessageNotifications::clear(conversationId);
    } catch (...) {
        // A throwing hook is logged and goes no further, so whoever awaits this sees a normal end.
        common::consoleLog(QStringLiteral("Clearing the notifications of ") + conversationId +
                           QStringLiteral(" failed ") + common::exceptionText(std::current_exception()));
    }
}

namespace {
// The result is false in every case, so the callers can return it directly.
bool callsUnavailable() {
    shared::AppRouter::showSnackBar(shared::AppRouter::currentContext(), QStringLiteral("calls_unavailable"), true);
    return false;
}
}  // namespace

std::shared_ptr<CallsAppRouter> CallsAppRouter::of() { return common::wiringState<CallsAppRouter>(); }

// True means that the hook was called; what the hook then did is not reported back.
bool CallsAppRouter::openCallPage(const QString& conversationId, const QString& title, bool video) {
    const auto hook = of()->openCallPageHook;
    if (!hook) return callsUnavailable();
    hook(conversationId, title, video);
    return true;
}

bool CallsAppRouter::openJoinCallPage(const QString& callId, const QString& title, bool companion, bool video) {
    const auto hook = of()->openJoinCallPageHook;
    if (!hook) return callsUnavailable();
    hook(callId, title, companion, video);
    return true;
}

std::shared_ptr<VideoPlayerScreen> VideoPlayerScreen::of() { return common::wiringState<VideoPlayerScreen>(); }

std::shared_ptr<ConversationAgentHooks> ConversationAgentHooks::of(common::ServiceLocator& locator) {
    return common::wiringState<ConversationAgentHooks>(locator);
}

// With ownUnsentFile set, "/tmp/a.png" becomes a file URL; without it the same text gives nullopt.
std::optional<QUrl> outsideAddress(const QString& source, bool ownUnsentFile) {
    if (source.isEmpty()) return std::nullopt;
    const QUrl url(source, QUrl::StrictMode);
    if (!url.isValid()) return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) return url;
    if (!ownUnsentFile) return std::nullopt;
    // A file URL is turned into its path and a source without a scheme is taken as written. Any
    // other scheme leaves the path empty and is refused below.
    const QString path = url.isLocalFile() ? url.toLocalFile() : (scheme.isEmpty() ? source : QString());
    // A relative path would depend on the working directory of the process, so it is refused.
    if (path.isEmpty() || !QFileInfo(path).isAbsolute()) return std::nullopt;
    return QUrl::fromLocalFile(path);
}

void openOutside(const QString& source, bool ownUnsentFile) {
    const std::optional<QUrl> target = outsideAddress(source, ownUnsentFile);
    if (!target) return;
    common::detach(shared::UrlLauncherUtils::launcher().launch(*target, shared::LaunchMode::externalApplication),
                   QStringLiteral("open a file elsewhere"));
}

}  // namespace conversation
