#pragma once

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QString>

#include "common/json.h"
#include "conversation_domain/entities/conversation_entity.h"

class QWidget;

// What the chat thread engine asks of the screens and services around it
// (the conversation list, toasts, calls, the video player, the agent
// directory). Each is a hook that its owner installs; any may be absent, and
// every caller then does the stated fallback.
namespace conversation {

// A conversation as the conversation list shows it.
struct ConversationViewItem {
    std::optional<conversation_domain::ConversationKind> kind;
    QString title;            // the display title, first letter upper-cased
    bool hasOwnTitle = true;  // false: the title was made from the members
    std::optional<QString> photoUrl;
    std::optional<QString> agentId;
    std::optional<QString> agentName;  // non-blank or none

    bool operator==(const ConversationViewItem&) const = default;

    // The list's row of a conversation. Without the list's hook: the
    // conversation's trimmed title and its own kind, photo and agent.
    static ConversationViewItem fromEntity(const conversation_domain::ConversationEntity& conversation);
    static inline std::function<ConversationViewItem(const conversation_domain::ConversationEntity&)> fromEntityHook;
};

// The app-wide conversation list.
struct ConversationsController {
    // The row of that conversation in any loaded list; none when not listed or without the list.
    static std::optional<ConversationViewItem> listedItem(const QString& conversationId);
    static inline std::function<std::optional<ConversationViewItem>(const QString&)> listedItemHook;
};

// The support line of the program.
struct SupportController {
    // Where the user is in the program, sent with a message of a support
    // chat; none without the hook.
    static std::optional<common::Json> pageContext();
    static inline std::function<std::optional<common::Json>()> pageContextHook;
};

// The desktop toasts of chat messages.
struct ChatNotifications {
    // Removes the conversation's toasts; never fails, nothing without the hook.
    static QCoro::Task<> clear(QString conversationId, std::optional<qint64> upToSeq = std::nullopt);
    static inline std::function<QCoro::Task<>(QString, std::optional<qint64>)> clearHook;
};

// The calls screens.
struct CallsAppRouter {
    // Starts or joins the conversation's call; false when no calls screen is installed.
    static bool openCallPage(const QString& conversationId, const QString& title, bool video);
    static inline std::function<void(const QString&, const QString&, bool)> openCallPageHook;
};

// The full-screen video player.
struct VideoPlayerPage {
    // Shows the video over `context`; false when no player is installed.
    static bool open(QWidget* context, const QString& name, const QString& address);
    static inline std::function<void(QWidget*, const QString&, const QString&)> openHook;
};

// The workspace's directory of AI agents.
struct AgentDirectory {
    // Fetches and remembers the agent; done at once without the hook.
    static inline std::function<QCoro::Task<>(QString)> loadAgent;
};

}  // namespace conversation
