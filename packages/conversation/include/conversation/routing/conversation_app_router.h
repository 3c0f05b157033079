#pragma once

#include <optional>

#include <QString>

namespace conversation {

// Opens the chat's pages on the app-wide navigator.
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
};

}  // namespace conversation
