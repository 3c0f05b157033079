/*
 * Opens the conversation pages and sheets through shared::AppRouter. Pages are pushed and left to
 * run detached, while the sheet methods are coroutines that finish when the shown sheet's task
 * does. Opening a messages page first tries to return to the one already open, found through
 * MessagesController::open, and pushes a new page only when that fails. Sheets carry a route name
 * set by named().
 */
#include "conversation/routing/conversation_app_router.h"

#include "common/detach.h"
#include "conversation/controllers/messages_controller.h"
#include "conversation/pages/calls/calls_page.h"
#include "conversation/pages/messages/messages_page.h"
#include "conversation/sheets/forward_message_sheet.h"
#include "conversation/sheets/message_readers_sheet.h"
#include "conversation/sheets/reactions_sheet.h"
#include "shared/framework/app_router.h"
#include "shared/framework/navigator.h"

namespace conversation {

namespace {
// The navigator is checked before the page is constructed, so without one no page widget is made
// and the request is dropped.
void pushPage(MessagesPageParams params) {
    if (!shared::AppRouter::navigator()) return;
    common::detach(shared::AppRouter::pushSlideRightAny(new MessagesPage(std::move(params))),
                   QStringLiteral("messages page"));
}

shared::SheetOptions named(const char* name) {
    shared::SheetOptions options;
    options.settings.name = QString::fromLatin1(name);
    return options;
}

}  // namespace

// Shows a conversation, focused on message focusSeq when given. If its page is already in the
// navigator, the routes above it are popped and that page is reused; otherwise a new one is
// pushed.
void ConversationAppRouter::openMessagesPage(const QString& conversationId, std::optional<qint64> focusSeq) {
    shared::Navigator* navigator = shared::AppRouter::navigator();
    if (!navigator) return;
    MessagesController* open = MessagesController::open;
    QWidget* route = open ? open->pageRoute.data() : nullptr;
    // Reuse needs the open controller to show this same conversation as a whole, not a thread of
    // it, and its page to still exist inside this navigator. A thread page with the same
    // conversation id therefore leads to a new page.
    if (open && !open->threadSeq && open->conversationId == conversationId && route && navigator->isAncestorOf(route)) {
        // The open page: close what stands above it.
        bool found = false;
        // The depth is read once, which bounds the loop even if a pop does not remove a route.
        // With a stack of list, messages page and sheet the count starts at 3: the first pass pops
        // the sheet, the second finds the page and stops.
        for (int guard = navigator->depth(); guard > 0; --guard) {
            const shared::Route* top = navigator->topRoute();
            if (!top) break;
            // The page may be the route's own widget or sit deeper inside it, so both cases count
            // as found.
            if (top->widget() == route || (top->widget() && top->widget()->isAncestorOf(route))) {
                found = true;
                break;
            }
            navigator->pop();
        }
        // When the loop ends without finding the page, control falls through and a new page is
        // pushed on what is left of the stack.
        if (found) {
            if (focusSeq) open->focusMessage(*focusSeq);
            return;
        }
    }
    // The fields are filled by position: conversation id, agent id, thread seq, focus seq and a
    // flag. The three callers of pushPage depend on this order, and two neighbouring fields are
    // both optional numbers, so a swap would still compile.
    pushPage({conversationId, std::nullopt, std::nullopt, focusSeq, false});
}

void ConversationAppRouter::openThreadPage(const QString& conversationId, qint64 threadSeq) {
    pushPage({conversationId, std::nullopt, threadSeq, std::nullopt, false});
}

// A new chat has no conversation yet: the id stays empty and the agent id says whom the page is
// for.
void ConversationAppRouter::openNewAgentChat(const QString& agentId) {
    pushPage({QString(), agentId, std::nullopt, std::nullopt, false});
}

void ConversationAppRouter::openCallsPage() {
    if (!shared::AppRouter::navigator()) return;
    shared::PushOptions options;
    options.pageName = QStringLiteral("CallsPage");
    common::detach(shared::AppRouter::pushSlideRightAny(new CallsPage(), std::move(options)),
                   QStringLiteral("calls page"));
}

QCoro::Task<> ConversationAppRouter::openConversationsMoreSheet(QList<ConversationsMoreAction> actions,
                                                                std::optional<QString> title) {
    co_await shared::AppRouter::showSheetAny(new ConversationsMoreSheet(std::move(actions), std::move(title)),
                                             named("conversationsMoreSheet"));
}

QCoro::Task<> ConversationAppRouter::openCreateConversationSheet(std::function<void(CreateConversationType)> onSelect) {
    co_await shared::AppRouter::showSheetAny(new CreateConversationSheet(std::move(onSelect)),
                                             named("createConversationSheet"));
}

QCoro::Task<> ConversationAppRouter::openAgentPickerSheet() {
    co_await shared::AppRouter::showSheetAny(new AgentPickerSheet(), named("agentPickerSheet"));
}

QCoro::Task<> ConversationAppRouter::openConversationFoldersSheet(std::function<void(QStringList)> onSave,
                                                                  QList<ConversationFolder> folders) {
    shared::SheetOptions options = named("conversationFoldersSheet");
    // Set on the named options before they are moved into the call; the other sheets here keep the
    // default.
    options.isScrollControlled = false;
    co_await shared::AppRouter::showSheetAny(new ConversationFoldersSheet(std::move(folders), std::move(onSave)),
                                             std::move(options));
}

QCoro::Task<> ConversationAppRouter::openAttachmentSheet(std::function<void(AttachmentOption)> onPick) {
    co_await shared::AppRouter::showSheetAny(new AttachmentSheet(std::move(onPick)), named("attachmentSheet"));
}

QCoro::Task<> ConversationAppRouter::openCreatePollSheet(QString title, CreatePollSheet::OnCreate onCreate) {
    co_await shared::AppRouter::showSheetAny(new CreatePollSheet(std::move(title), std::move(onCreate)),
                                             named("createPollSheet"));
}

QCoro::Task<> ConversationAppRouter::openNewPostSheet(NewPostSheet::Options post) {
    // The caller's values for these two fields are overwritten, because here the post form is
    // shown as a sheet and not inline, whatever the options said.
    post.inline_ = false;
    post.onClose = nullptr;
    co_await shared::AppRouter::showSheetAny(new NewPostSheet(std::move(post)), named("newPostSheet"));
}

QCoro::Task<> ConversationAppRouter::openReactionsSheet(QList<conversation_domain::MessageReactionEntity> reactions,
                                                        QString initialEmoji, QString mySsoId) {
    // An empty list ends the task at once without a sheet, so awaiting callers simply continue.
    if (reactions.isEmpty()) co_return;
    co_await shared::AppRouter::showSheetAny(
        new ReactionsSheet(std::move(reactions), std::move(initialEmoji), std::move(mySsoId)), named("reactionsSheet"));
}

QCoro::Task<> ConversationAppRouter::openMessageReadersSheet(std::function<MessageReaders()> readers,
                                                             const shared::Rx<int>* revision) {
    co_await shared::AppRouter::showSheetAny(new MessageReadersSheet(std::move(readers), revision),
                                             named("messageReadersSheet"));
}

// Unlike the other sheets this one returns a result. It is optional, so a caller has to tell a
// missing answer from false.
QCoro::Task<std::optional<bool>> ConversationAppRouter::openForwardMessageSheet(
    QList<ConversationViewItem> conversations, std::function<QCoro::Task<bool>(QStringList)> onSend) {
    co_return co_await shared::AppRouter::showSheet<bool>(
        new ForwardMessageSheet(std::move(conversations), std::move(onSend)), named("forwardMessageSheet"));
}

}  // namespace conversation
