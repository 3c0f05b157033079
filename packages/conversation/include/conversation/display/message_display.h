#pragma once

#include <optional>

#include <QString>

#include "conversation_domain/entities/message_entity.h"

// The words every screen uses for a message: its full text, a one-line
// preview, the sender label before a preview, and the texts of system
// events, calls and scheduled meetings. Pure functions of the message, the
// translations and the signed-in user.
namespace conversation {

// The signed-in user's SSO id; empty when nobody is signed in.
QString currentSsoId();

// The full text: the deleted mark, a system event's text, the text with
// mentions as names, a forwarded text, or the kind of the first attachment.
QString displayText(const conversation_domain::MessageEntity& message);
// One line without markup: notes, a poll's question, "attachment", or the display text made plain.
QString previewText(const conversation_domain::MessageEntity& message);
// "You", the first word of the sender's name, or none (system events, notes, no name).
std::optional<QString> previewSender(const conversation_domain::MessageEntity& message, const QString& mySsoId);

// The text with "<!all>" as "@" and the everyone word, and "<@id>" as "@"
// and the mentioned name (unknown ids stay as they are).
QString textWithMentions(const conversation_domain::MessageEntity& message);
QString textWithMentions(const conversation_domain::ForwardedMessageEntity& forwarded);

// A system event's payload value in text form; none for null or a missing key.
std::optional<QString> payloadText(const conversation_domain::SystemEventEntity& event, const char* key);

// A call's length as the calls page writes it: m:ss below an hour, h:mm:ss from one on.
QString formatCallDuration(qint64 seconds);

}  // namespace conversation
