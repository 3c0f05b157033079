#include "conversation/hooks/neighbour_hooks.h"

#include "common/logger.h"
#include "common/repository_guard.h"

namespace conversation {

ConversationViewItem ConversationViewItem::fromEntity(const conversation_domain::ConversationEntity& conversation) {
    if (fromEntityHook) return fromEntityHook(conversation);
    ConversationViewItem item;
    item.kind = conversation.kind;
    item.title = conversation.title.trimmed();
    item.hasOwnTitle = !item.title.isEmpty();
    item.photoUrl = conversation.photoUrl;
    item.agentId = conversation.agentId;
    if (conversation.agent && !conversation.agent->name.trimmed().isEmpty()) item.agentName = conversation.agent->name;
    return item;
}

std::optional<ConversationViewItem> ConversationsController::listedItem(const QString& conversationId) {
    if (!listedItemHook) return std::nullopt;
    return listedItemHook(conversationId);
}

std::optional<common::Json> SupportController::pageContext() {
    if (!pageContextHook) return std::nullopt;
    return pageContextHook();
}

QCoro::Task<> ChatNotifications::clear(QString conversationId, std::optional<qint64> upToSeq) {
    if (!clearHook) co_return;
    // A copy: the hook may be replaced while it runs.
    auto hook = clearHook;
    try {
        co_await hook(conversationId, upToSeq);
    } catch (...) {
        common::consoleLog(QStringLiteral("Clearing the notifications of ") + conversationId +
                           QStringLiteral(" failed ") + common::exceptionText(std::current_exception()));
    }
}

bool CallsAppRouter::openCallPage(const QString& conversationId, const QString& title, bool video) {
    if (!openCallPageHook) return false;
    openCallPageHook(conversationId, title, video);
    return true;
}

bool VideoPlayerPage::open(QWidget* context, const QString& name, const QString& address) {
    if (!openHook) return false;
    openHook(context, name, address);
    return true;
}

}  // namespace conversation
