/*
 * Holds the sender record and the small conversions that other chat models share: dates, photo
 * addresses, display names and the names of mentioned users. The conversions are lenient, so bad
 * or missing input gives an empty optional or a fallback instead of an exception.
 */
#include "conversation_data/models/chat_mapping.h"

#include "models/wire_json.h"

namespace conversation_data {

using common::Json;
namespace json = common::json;

MessageSenderApiDto MessageSenderApiDto::fromJson(const Json& j) {
    json::expectObject(j, "sender");
    return {json::optString(j, "sso_id"),          json::optString(j, "email"),        json::optString(j, "first_name"),
            json::optString(j, "last_name"),       json::optString(j, "display_name"), json::optBool(j, "is_active"),
            photoUrlFromJson(json::at(j, "photo"))};
}

template <class Out>
void fieldsOf(const MessageSenderApiDto& r, Out& out) {
    out.field("ssoId", "sso_id", r.ssoId);
    out.field("email", "email", r.email);
    out.field("firstName", "first_name", r.firstName);
    out.field("lastName", "last_name", r.lastName);
    out.field("displayName", "display_name", r.displayName);
    out.field("isActive", "is_active", r.isActive);
    // Written as a bare text although the server may send an object; photoUrlFromJson reads both
    // forms, so the value survives a round trip.
    out.field("photoUrl", "photo", r.photoUrl);
}

// Text that is not a date is treated like a missing date, so one bad value does not spoil the
// whole record.
std::optional<common::DateTime> parseLocalDateTime(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    auto parsed = common::DateTime::tryParse(*text);
    if (!parsed) return std::nullopt;
    return parsed->toLocal();
}

std::optional<QString> photoUrlFromJson(const Json& value) {
    // Accepts {"url": "a"} as well as the bare text "a". Other kinds of value and empty texts end
    // as none.
    const Json& taken = value.is_object() ? json::at(value, "url") : value;
    if (!taken.is_string()) return std::nullopt;
    QString url = common::toQString(taken.get_ref<const std::string&>());
    if (url.isEmpty()) return std::nullopt;
    return url;
}

// Takes the first candidate that is not blank. With no display name, the first name "Ann" and no
// last name, the second candidate is "Ann " and trims to "Ann"; with neither name it is a lone
// space, and the email is tried next.
QString personName(const MessageSenderApiDto& sender, const QString& orElse) {
    const QString candidates[] = {
        sender.displayName.value_or(QString()),
        sender.firstName.value_or(QString()) + QLatin1Char(' ') + sender.lastName.value_or(QString()),
        sender.email.value_or(QString()),
    };
    for (const QString& candidate : candidates) {
        QString trimmed = candidate.trimmed();
        if (!trimmed.isEmpty()) return trimmed;
    }
    return orElse;
}

conversation_domain::TextMap mentionNames(const std::optional<SendersById>& mentionedUsers) {
    conversation_domain::TextMap names;
    if (!mentionedUsers) return names;
    // A user without any usable name is shown by the id, so every mentioned id has an entry.
    for (const auto& [ssoId, sender] : mentionedUsers->entries()) names.insert(ssoId, personName(sender, ssoId));
    return names;
}

// Writers, text forms and hashes, from the field lists above.
WIRE_RECORD_WRITTEN_AS_TEXT(MessageSenderApiDto)

}  // namespace conversation_data
