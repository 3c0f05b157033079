/*
 * Shows and clears desktop toasts for conversations and turns clicks on them into a stream of
 * conversation ids. show() writes the id behind a prefix into the payload, and the click listener
 * reads it back from there. Both show() and clear() get the toast's number from idFor, so they
 * address the same toast. Exceptions end in the log.
 */
#include "conversation/list/chat_toasts.h"

#include "common/logger.h"
#include "common/repository_guard.h"
#include "shared/framework/desktop_notifications.h"

namespace conversation {

namespace {
const QString kChatPayload = QStringLiteral("chat:");

// The chat toasts' clicks, taken from the clicks of every toast.
common::StreamController<QString>& chatTaps() {
    // process-wide: the desktop's one toast service, whose clicks these are.
    static common::StreamController<QString>* taps = [] {
        // The listener below holds this raw pointer, so the controller has to last as long as the
        // subscription; neither is deleted.
        auto* made = new common::StreamController<QString>();
        // Kept for the whole run, like the toast client.
        static common::Subscription* clicks =
            new common::Subscription(shared::DesktopNotifications::clicks().listen([made](const QString& p) {
                // The payload "chat:42" is passed on as "42"; one without the prefix belongs to
                // some other toast and is skipped.
                if (p.startsWith(kChatPayload)) made->add(p.mid(kChatPayload.size()));
            }));
        Q_UNUSED(clicks);
        return made;
    }();
    return *taps;
}
}  // namespace

QCoro::Task<> DesktopMessageNotifications::show(QString body, QString conversationId, QString title) {
    try {
        // A toast service that does not come up ends the call without a log line.
        if (!co_await shared::DesktopNotifications::initialize()) co_return;
        co_await shared::DesktopNotifications::plugin().show(shared::DesktopNotifications::idFor(conversationId), title,
                                                             body, {}, kChatPayload + conversationId);
    } catch (...) {
        common::consoleLog(QStringLiteral("desktop notification failed ") +
                           common::exceptionText(std::current_exception()));
    }
}

QCoro::Task<> DesktopMessageNotifications::clear(QString conversationId) {
    try {
        if (!co_await shared::DesktopNotifications::initialize()) co_return;
        co_await shared::DesktopNotifications::plugin().cancel(shared::DesktopNotifications::idFor(conversationId));
    } catch (...) {
        common::consoleLog(QStringLiteral("desktop notification clear failed ") +
                           common::exceptionText(std::current_exception()));
    }
}

// The first call sets up the click listener; later calls share the same controller.
common::Stream<QString> DesktopMessageNotifications::taps() { return chatTaps().stream(); }

}  // namespace conversation
