#include "conversation/routing/conversation_app_router.h"

#include "conversation/sheets/forward_message_sheet.h"
#include "conversation/sheets/message_readers_sheet.h"
#include "conversation/sheets/reactions_sheet.h"
#include "shared/framework/app_router.h"

namespace conversation {

namespace {
shared::SheetOptions named(const char* name) {
    shared::SheetOptions options;
    options.settings.name = QString::fromLatin1(name);
    return options;
}
}  // namespace

QCoro::Task<> ConversationAppRouter::openAttachmentSheet(std::function<void(AttachmentOption)> onPick) {
    co_await shared::AppRouter::showSheetAny(new AttachmentSheet(std::move(onPick)), named("attachmentSheet"));
}

QCoro::Task<> ConversationAppRouter::openCreatePollSheet(QString title, CreatePollSheet::OnCreate onCreate) {
    co_await shared::AppRouter::showSheetAny(new CreatePollSheet(std::move(title), std::move(onCreate)),
                                             named("createPollSheet"));
}

QCoro::Task<> ConversationAppRouter::openNewPostSheet(NewPostSheet::Options post) {
    post.inline_ = false;
    post.onClose = nullptr;
    co_await shared::AppRouter::showSheetAny(new NewPostSheet(std::move(post)), named("newPostSheet"));
}

QCoro::Task<> ConversationAppRouter::openReactionsSheet(QList<conversation_domain::MessageReactionEntity> reactions,
                                                        QString initialEmoji, QString mySsoId) {
    if (reactions.isEmpty()) co_return;
    co_await shared::AppRouter::showSheetAny(
        new ReactionsSheet(std::move(reactions), std::move(initialEmoji), std::move(mySsoId)), named("reactionsSheet"));
}

QCoro::Task<> ConversationAppRouter::openMessageReadersSheet(std::function<MessageReaders()> readers,
                                                             const shared::Rx<int>* revision) {
    co_await shared::AppRouter::showSheetAny(new MessageReadersSheet(std::move(readers), revision),
                                             named("messageReadersSheet"));
}

QCoro::Task<std::optional<bool>> ConversationAppRouter::openForwardMessageSheet(
    QList<ConversationViewItem> conversations, std::function<QCoro::Task<bool>(QStringList)> onSend) {
    co_return co_await shared::AppRouter::showSheet<bool>(
        new ForwardMessageSheet(std::move(conversations), std::move(onSend)), named("forwardMessageSheet"));
}

}  // namespace conversation
