#pragma once

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>
#include <QStringList>

#include "conversation_screens/routing/create_conversation_type.h"

namespace conversation {
struct ConversationsMoreAction;
struct ConversationFolder;
}  // namespace conversation

// The conversation list's sheets. Every sheet is shown with
// AppRouter::showSheet: a dialog at most 460 wide from 900 logical pixels,
// a bottom sheet below.
namespace conversation::ConversationAppRouter {

// A short list of actions under `title` (the translated "more" when none).
QCoro::Task<> openConversationsMoreSheet(QList<ConversationsMoreAction> actions,
                                         std::optional<QString> title = std::nullopt);
// What to create; `onSelect` gets the chosen type after the sheet closed.
QCoro::Task<> openCreateConversationSheet(std::function<void(CreateConversationType)> onSelect);
// The AI agent of a new agent chat.
QCoro::Task<> openAgentPickerSheet();
// The folders' order; `onSave` gets the tab keys in their new order.
QCoro::Task<> openConversationFoldersSheet(std::function<void(QStringList)> onSave, QList<ConversationFolder> folders);

}  // namespace conversation::ConversationAppRouter
