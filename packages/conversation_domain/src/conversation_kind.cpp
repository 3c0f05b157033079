/*
 * Maps conversation kinds to their wire text and back, with the reverse lookup running through the
 * forward one.
 */
#include "conversation_domain/entities/conversation_kind.h"

#include <array>

namespace conversation_domain {

namespace {
// A new kind has to be added here as well as to the switch, or conversationKindFromValue() will
// not recognise its text.
constexpr std::array kConversationKinds{ConversationKind::channel,  ConversationKind::group, ConversationKind::dm,
                                        ConversationKind::external, ConversationKind::agent, ConversationKind::room};
}

QString wireValue(ConversationKind kind) {
    switch (kind) {
        case ConversationKind::channel: return QStringLiteral("channel");
        case ConversationKind::group: return QStringLiteral("group");
        case ConversationKind::dm: return QStringLiteral("dm");
        case ConversationKind::external: return QStringLiteral("external");
        case ConversationKind::agent: return QStringLiteral("agent");
        case ConversationKind::room: return QStringLiteral("room");
    }
    return {};
}

// The comparison is exact and case-sensitive: "dm" gives dm, while "DM", unknown text and absent
// text give nullopt.
std::optional<ConversationKind> conversationKindFromValue(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    for (ConversationKind kind : kConversationKinds)
        if (wireValue(kind) == *text) return kind;
    return std::nullopt;
}

}  // namespace conversation_domain
