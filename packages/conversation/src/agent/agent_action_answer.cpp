/*
 * Maps agent action answers to their wire texts and back through one table, so both directions
 * agree.
 */
#include "conversation/agent/agent_action_answer.h"

#include <array>

namespace conversation {

namespace {
constexpr std::array<std::pair<AgentActionAnswer, const char*>, 3> kActionAnswers{
    {{AgentActionAnswer::approve, "accept"},
     {AgentActionAnswer::alwaysApprove, "accept_always"},
     {AgentActionAnswer::reject, "reject"}}};
}  // namespace

QString wireText(AgentActionAnswer answer) {
    for (const auto& [value, text] : kActionAnswers)
        if (value == answer) return QString::fromLatin1(text);
    // Reached when the value has no table entry; the caller gets a null QString.
    return {};
}

// The match is exact and case-sensitive: "accept_always" gives alwaysApprove, "Accept" gives
// nullopt.
std::optional<AgentActionAnswer> agentActionAnswerFromWire(const QString& text) {
    for (const auto& [value, wire] : kActionAnswers)
        if (text == QLatin1String(wire)) return value;
    return std::nullopt;
}

}  // namespace conversation
