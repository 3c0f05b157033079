#pragma once

#include <QString>

namespace conversation {

// The id of the row that shows the chat's agent typing.
inline const QString kTypingRowId = QStringLiteral("agent_typing");
// The event the controller sends when the open conversation's record changed.
inline const QString kConversationUpdated = QStringLiteral("conversationUpdated");

}  // namespace conversation
