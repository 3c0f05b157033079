#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QString>
#include <QUrl>

#include "common/json.h"
#include "common/service_locator.h"
#include "conversation/list/conversation_view_item.h"
#include "conversation/list/conversations_controller.h"
#include "conversation_domain/entities/conversation_entity.h"

class QWidget;

// What the chat thread engine asks of the screens and services around it
// (the conversation list, toasts, calls, the agent directory). Each is a hook that its owner installs; any may be
// absent, and every caller then does the stated fallback. Every hook lives in
// the service locator's wiring (`of`): a reset locator has none installed.
namespace conversation {

// The support line of the program.
struct SupportController {
    // Where the user is in the program, sent with a message of a support
    // chat; none without the hook.
    static std::optional<common::Json> pageContext();
    std::function<std::optional<common::Json>()> pageContextHook;

    static std::shared_ptr<SupportController> of();
};

// The desktop toasts of chat messages.
struct ChatNotifications {
    // Removes the conversation's toast unless `upToSeq` is given (a partial
    // read leaves it) or the id is empty; never fails. A hook, when set,
    // takes the place of the desktop toasts.
    static QCoro::Task<> clear(QString conversationId, std::optional<qint64> upToSeq = std::nullopt);
    std::function<QCoro::Task<>(QString, std::optional<qint64>)> clearHook;

    static std::shared_ptr<ChatNotifications> of();
};

// The calls screens. Without them installed (the chat's wiring installs the
// calls package's), asking for a call shows "calls_unavailable".
struct CallsAppRouter {
    // Starts or joins the conversation's call; false when no calls screen is installed.
    static bool openCallPage(const QString& conversationId, const QString& title, bool video);
    std::function<void(const QString&, const QString&, bool)> openCallPageHook;
    // Joins a known call, as a companion device of the user when `companion`.
    static bool openJoinCallPage(const QString& callId, const QString& title, bool companion, bool video);
    std::function<void(const QString&, const QString&, bool, bool)> openJoinCallPageHook;

    static std::shared_ptr<CallsAppRouter> of();
};

// The chat's video player. Without it installed (the chat screens' wiring
// installs it), a video opens in an outside application like any file.
struct VideoPlayerScreen {
    // Shows the video `source` named `name`; false when no window can show it.
    std::function<bool(const QString& name, const QString& source, bool ownUnsentFile)> openHook;

    static std::shared_ptr<VideoPlayerScreen> of();
};

// What the chat may hand the system to open in an outside application: a
// web address, or the local file of `source` when it is the user's own file
// still being sent from here (`ownUnsentFile`); none for anything else.
std::optional<QUrl> outsideAddress(const QString& source, bool ownUnsentFile);
// Hands that address to the system; nothing for any other source.
void openOutside(const QString& source, bool ownUnsentFile);

// What the chat learns of one AI agent from the workspace's agent directory.
struct AgentOption {
    std::optional<QString> avatarUrl;  // none when the agent has no picture
    std::optional<QString> description;
    QString id;
    QString name;

    bool operator==(const AgentOption&) const = default;
};

// The workspace's directory of AI agents, as the chat reads it: slots that
// the workspace shell fills, in the hooks of the service locator's wiring
// (`of`), once it knows the agents. Each may be empty, and every reader then
// falls back; a reset locator has none filled.
struct ConversationAgentHooks {
    // The agents to start a chat with.
    std::function<QCoro::Task<QList<AgentOption>>()> listAgents;
    // Starts a new chat with the agent.
    std::function<void(const QString&)> startChat;
    // The agent's option; none when the directory does not know the agent.
    std::function<std::optional<AgentOption>(const QString&)> agentOption;
    // Fetches and remembers the agent.
    std::function<QCoro::Task<>(QString)> loadAgent;
    // Whether the known agent takes voice calls.
    std::function<bool(const QString&)> isVoiceAgent;
    // Opens a voice call with the known agent.
    std::function<void(const QString&)> callAgent;
    // Shows the agent's details; done when they close.
    std::function<QCoro::Task<>(QString)> openAgentDetails;
    // The agent's details as a side panel with a close action.
    std::function<QWidget*(const QString&, std::function<void()>)> agentPanel;

    // The hooks of `locator`'s wiring, made empty at the first ask.
    static std::shared_ptr<ConversationAgentHooks> of(
        common::ServiceLocator& locator = common::ServiceLocator::instance());
};

}  // namespace conversation
