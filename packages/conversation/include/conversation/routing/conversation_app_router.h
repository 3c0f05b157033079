#pragma once

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>
#include <QStringList>

#include "conversation/accessories/composer_accessories.h"
#include "conversation/controllers/messages_controller.h"
#include "conversation/list/conversation_view_item.h"
#include "conversation/post_editor/new_post_sheet.h"
#include "conversation/sheets/conversation_action_sheets.h"
#include "conversation/sheets/conversation_folders_sheet.h"
#include "conversation/widgets/create_poll_sheet.h"
#include "conversation_domain/entities/message_entity.h"
#include "shared/framework/rx.h"

namespace conversation {

// Opens the chat's pages on the app-wide navigator, and their sheets. Every
// sheet is shown with AppRouter::showSheet: a dialog at most 460 wide from
// 900 logical pixels, a bottom sheet below.
class ConversationAppRouter {
public:
    // The conversation's page: the one already open is brought back to the
    // top (pages above it close) and focuses `focusSeq`; otherwise a new
    // page is pushed. Nothing happens without a navigator.
    static void openMessagesPage(const QString& conversationId, std::optional<qint64> focusSeq = std::nullopt);
    // The thread of the post `threadSeq`, as a pushed page.
    static void openThreadPage(const QString& conversationId, qint64 threadSeq);
    // A new chat with the agent, as a pushed page.
    static void openNewAgentChat(const QString& agentId);

    // The call history, as a pushed page.
    static void openCallsPage();
    // A short list of actions under `title` (the translated "more" when none).
    static QCoro::Task<> openConversationsMoreSheet(QList<ConversationsMoreAction> actions,
                                                    std::optional<QString> title = std::nullopt);
    // What to create; `onSelect` gets the chosen type after the sheet closed.
    static QCoro::Task<> openCreateConversationSheet(std::function<void(CreateConversationType)> onSelect);
    // The AI agent of a new agent chat.
    static QCoro::Task<> openAgentPickerSheet();
    // The folders' order; `onSave` gets the tab keys in their new order.
    static QCoro::Task<> openConversationFoldersSheet(std::function<void(QStringList)> onSave,
                                                      QList<ConversationFolder> folders);

    // The attachment choice of the phone composer; `onPick` gets the chosen option.
    static QCoro::Task<> openAttachmentSheet(std::function<void(AttachmentOption)> onPick);
    // The poll form; `onCreate` publishes (true: published, the sheet closes).
    static QCoro::Task<> openCreatePollSheet(QString title, CreatePollSheet::OnCreate onCreate);
    // The post editor as a phone sheet (its `inline_` is ignored); completes when it has closed.
    static QCoro::Task<> openNewPostSheet(NewPostSheet::Options post);
    // Who reacted with what; nothing for an empty list.
    static QCoro::Task<> openReactionsSheet(QList<conversation_domain::MessageReactionEntity> reactions,
                                            QString initialEmoji, QString mySsoId);
    // Who has read a message: `readers` is asked again whenever `revision` changes.
    static QCoro::Task<> openMessageReadersSheet(std::function<MessageReaders()> readers,
                                                 const shared::Rx<int>* revision);
    // Forwarding: the sheet's result (none when it was dismissed).
    static QCoro::Task<std::optional<bool>> openForwardMessageSheet(
        QList<ConversationViewItem> conversations, std::function<QCoro::Task<bool>(QStringList)> onSend);
};

}  // namespace conversation
