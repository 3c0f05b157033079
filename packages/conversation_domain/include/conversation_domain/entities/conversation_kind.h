#pragma once

#include <optional>

#include <QString>

namespace conversation_domain {

// The kind of a conversation, in the order `conversationKindFromValue` tries them.
enum class ConversationKind { channel, group, dm, external, agent, room };

// The wire text of a kind: "channel", "group", "dm", "external", "agent", "room".
QString wireValue(ConversationKind kind);
// "ConversationKind." and the value's name.
QString toString(ConversationKind kind);

// The kind whose wire text equals `text` exactly (case counts); none otherwise.
std::optional<ConversationKind> conversationKindFromValue(const std::optional<QString>& text);

}  // namespace conversation_domain
