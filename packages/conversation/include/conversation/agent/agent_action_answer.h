#pragma once

#include <optional>

#include <QString>

namespace conversation {

// The user's answer to an agent's action request. Its wire text goes to the
// agent service as the resumed run's action and is kept as the row's answer.
enum class AgentActionAnswer { approve, alwaysApprove, reject };

// "accept", "accept_always", "reject".
QString wireText(AgentActionAnswer answer);
// The answer whose wire text is exactly `text`, or none.
std::optional<AgentActionAnswer> agentActionAnswerFromWire(const QString& text);

}  // namespace conversation
