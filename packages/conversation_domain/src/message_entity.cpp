/*
 * Converts message kinds to and from wire text and reads run details out of a message's JSON
 * payload.
 */
#include "conversation_domain/entities/message_entity.h"

#include <array>

namespace conversation_domain {

namespace {
// Searched by messageKindFromValue(); a kind missing here would be written by wireValue() but not
// read back.
constexpr std::array kMessageKinds{MessageKind::text,     MessageKind::file,  MessageKind::system, MessageKind::agent,
                                   MessageKind::approval, MessageKind::notes, MessageKind::poll};

std::optional<QString> payloadText(const std::optional<JsonObject>& payload, const char* key) {
    if (!payload) return std::nullopt;
    const common::Json& value = payload->at(key);
    // An absent key and an explicit JSON null look the same here, because at() returns null for
    // both. Other values, numbers included, go through jsonTextForm().
    if (value.is_null()) return std::nullopt;
    return common::jsonTextForm(value);
}
}  // namespace

QString wireValue(MessageKind kind) {
    switch (kind) {
        case MessageKind::text: return QStringLiteral("text");
        case MessageKind::file: return QStringLiteral("file");
        case MessageKind::system: return QStringLiteral("system");
        case MessageKind::agent: return QStringLiteral("agent");
        case MessageKind::approval: return QStringLiteral("approval");
        case MessageKind::notes: return QStringLiteral("notes");
        case MessageKind::poll: return QStringLiteral("poll");
    }
    return {};
}

std::optional<MessageKind> messageKindFromValue(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    for (MessageKind kind : kMessageKinds)
        if (wireValue(kind) == *text) return kind;
    // Unknown text gives nullopt rather than a default kind, leaving the choice to the caller.
    return std::nullopt;
}

std::optional<QString> MessageEntity::runId() const { return payloadText(payload, "run_id"); }
std::optional<QString> MessageEntity::runStatus() const { return payloadText(payload, "status"); }

}  // namespace conversation_domain
