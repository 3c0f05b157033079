#pragma once

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>
#include <QStringList>

#include "conversation/list/conversation_view_item.h"
#include "conversation_domain/entities/message_entity.h"
#include "conversation_screens/post_editor/new_post_sheet.h"
#include "shared/framework/rx.h"

namespace conversation {
enum class AttachmentOption;
struct PollDraft;
struct MessageReaders;
}  // namespace conversation

// The sheets of the messages page and its composer, shown as the list's
// sheets are (conversation_screens/routing/list_sheets.h).
namespace conversation::ConversationAppRouter {

// The attachment choice of the phone composer; `onPick` gets the chosen option.
QCoro::Task<> openAttachmentSheet(std::function<void(AttachmentOption)> onPick);
// The poll form; `onCreate` publishes (true: published, the sheet closes).
QCoro::Task<> openCreatePollSheet(QString title, std::function<QCoro::Task<bool>(PollDraft)> onCreate);
// The post editor as a phone sheet (its `inline_` is ignored); completes when it has closed.
QCoro::Task<> openNewPostSheet(NewPostSheet::Options post);
// Who reacted with what; nothing for an empty list.
QCoro::Task<> openReactionsSheet(QList<conversation_domain::MessageReactionEntity> reactions, QString initialEmoji,
                                 QString mySsoId);
// Who has read a message: `readers` is asked again whenever `revision` changes.
QCoro::Task<> openMessageReadersSheet(std::function<MessageReaders()> readers, const shared::Rx<int>* revision);
// Forwarding: the sheet's result (none when it was dismissed).
QCoro::Task<std::optional<bool>> openForwardMessageSheet(QList<ConversationViewItem> conversations,
                                                         std::function<QCoro::Task<bool>(QStringList)> onSend);

}  // namespace conversation::ConversationAppRouter
