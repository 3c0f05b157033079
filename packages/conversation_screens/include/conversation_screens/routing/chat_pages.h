#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QString>

#include "common/service_locator.h"

// The chat's pages, pushed on the app-wide navigator. Nothing happens without a navigator.
namespace conversation::ConversationAppRouter {

// The conversation's page: the one already open is brought back to the top
// (pages above it close) and focuses `focusSeq`; otherwise a new page is pushed.
void openMessagesPage(const QString& conversationId, std::optional<qint64> focusSeq = std::nullopt);
// The thread of the post `threadSeq`, as a pushed page.
void openThreadPage(const QString& conversationId, qint64 threadSeq);
// A new chat with the agent, as a pushed page.
void openNewAgentChat(const QString& agentId);
// The call history, as a pushed page.
void openCallsPage();
// The conversation's details, as a pushed page.
void openChatInfoPage(const QString& conversationId);

// The desktop layout's place for a conversation (the workspace's chat pane),
// which the workspace installs in the service locator's wiring (`of`).
struct DesktopChatPane {
    // Shows the conversation there; false when it cannot. A conversation's
    // page pushed in the phone layout moves there when the window grows past
    // the breakpoint, and stays a page where this says false or is not installed.
    std::function<bool(const QString& conversationId)> showInDesktopLayout;

    // The pane of `locator`'s wiring, made empty at the first ask.
    static std::shared_ptr<DesktopChatPane> of(common::ServiceLocator& locator = common::ServiceLocator::instance());
};

}  // namespace conversation::ConversationAppRouter
