#pragma once

#include <QString>

namespace conversation {

// The row id of the agent's typing row and the app-wide events the thread
// controller posts and receives.
inline const QString kTypingRowId = QStringLiteral("agent_typing");
inline const QString kConversationUpdated = QStringLiteral("conversationUpdated");

}  // namespace conversation
