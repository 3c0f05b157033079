#pragma once

#include <optional>

#include <QString>

#include "common/date_time.h"
#include "common/json.h"
#include "conversation_data/models/json_writer.h"
#include "conversation_data/models/keyed_records.h"
#include "conversation_domain/entities/text_map.h"

namespace conversation_data {

// A person on the wire: a message sender, a mentioned or reacting user.
struct MessageSenderApiDto {
    std::optional<QString> ssoId;
    std::optional<QString> email;
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<QString> displayName;
    std::optional<bool> isActive;
    std::optional<QString> photoUrl;  // "photo": a text or an object with "url"

    static MessageSenderApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    void writeTo(JsonTextWriter& out) const;
    bool operator==(const MessageSenderApiDto&) const = default;
    QString toString() const;
};

size_t qHash(const MessageSenderApiDto& record, size_t seed = 0);

using SendersById = KeyedRecords<MessageSenderApiDto>;

// A date-time text of the chat service as a local moment; none when the text
// is absent or does not parse.
std::optional<common::DateTime> parseLocalDateTime(const std::optional<QString>& text);

// A photo address: a non-empty text, or the non-empty text under "url" of an
// object. Never fails.
std::optional<QString> photoUrlFromJson(const common::Json& value);

// The first non-empty of the display name, "first last" and the e-mail, all
// trimmed; `orElse` when none is.
QString personName(const MessageSenderApiDto& sender, const QString& orElse = {});

// SSO id to display name, in the map's order; a person without a name is
// shown by the SSO id.
conversation_domain::TextMap mentionNames(const std::optional<SendersById>& mentionedUsers);

}  // namespace conversation_data
