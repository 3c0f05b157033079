#pragma once

#include <functional>
#include <optional>
#include <utility>

#include <qcoro/qcorotask.h>
#include <QColor>
#include <QList>
#include <QString>

#include "conversation/hooks/neighbour_hooks.h"
#include "squad_domain/entities/agent_entity.h"

class QWidget;

namespace presentation {

// The workspace's directory of AI agents, lent to the chat through
// `ConversationAgentHooks`: held by the service locator's wiring with those
// hooks, filled from the stored agents, from every listing and from single
// agents as they load. A reset locator starts with an empty directory.
namespace agent_directory {
QList<squad_domain::AgentEntity> entries();
}  // namespace agent_directory

// Fills the empty agent slots of the chat (a second call changes none) and
// `startChat` with the given action (else it keeps its value; when still
// empty, the page of a new agent chat); reads the stored agents when the
// directory is empty. Returns at once.
// `owner` marks whose start-chat action it is, for releaseAgentHooks.
void connectAgentDirectory(std::function<void(const QString& agentId)> startChat = {}, const void* owner = nullptr);
// Puts `builder` into the chat's agent-panel slot, marked as `owner`'s.
void installAgentPanel(std::function<QWidget*(const QString& agentId, std::function<void()> onClose)> builder,
                       const void* owner);
// The owner's clean-up: a start-chat action still its own goes back to the
// default, an agent-panel builder still its own goes.
void releaseAgentHooks(const void* owner);

// Syncs the agents (a failure leaves the stored copy), then refills the
// directory from the stored list and gives one option per agent.
QCoro::Task<QList<conversation::AgentOption>> listAgents();
// Puts the agent into the directory, replacing an older entry.
squad_domain::AgentEntity rememberAgent(const squad_domain::AgentEntity& agent);
conversation::AgentOption optionOf(const squad_domain::AgentEntity& agent);
std::optional<conversation::AgentOption> agentOption(const QString& agentId);
bool isVoice(const squad_domain::AgentEntity& agent);
// The hero's gradient: light at the top left, deep at the bottom right.
std::pair<QColor, QColor> agentGradient(const squad_domain::AgentEntity& agent);
// The default start of a new agent chat (no chat screen yet: "coming_soon").
void openNewAgentChat(const QString& agentId);

}  // namespace presentation
