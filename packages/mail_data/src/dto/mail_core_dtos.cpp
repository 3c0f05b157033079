/*
 * Turns the core service's JSON into mail DTOs: the token reply must have its token and session
 * address, while mailbox and directory entries fall back to default texts.
 */
#include "mail_data/dto/mail_core_dtos.h"

#include <cmath>

namespace mail_data {

namespace json = common::json;
using common::Json;

namespace {
QString textOr(const Json& object, const char* key, const QString& fallback = {}) {
    return json::optString(object, key).value_or(fallback);
}
}  // namespace

MailTokenDto MailTokenDto::fromJson(const Json& j) {
    json::expectObject(j, "MailTokenDto");
    MailTokenDto dto;
    dto.accessToken = json::requireString(j, "access_token");
    // Without a lifetime in the reply, expiresIn keeps the default of its declaration.
    if (const auto seconds = json::optInt(j, "expires_in")) dto.expiresIn = std::chrono::seconds(*seconds);
    dto.jmapSessionUrl = json::requireString(j, "jmap_session_url");
    return dto;
}

OwnMailboxDto OwnMailboxDto::fromJson(const Json& j) {
    json::expectObject(j, "OwnMailboxDto");
    // A mailbox that comes without a status counts as active.
    return {textOr(j, "address"), textOr(j, "display_name"), textOr(j, "status", QStringLiteral("active"))};
}

MailDirectoryEntryDto MailDirectoryEntryDto::fromJson(const Json& j) {
    json::expectObject(j, "MailDirectoryEntryDto");
    return {textOr(j, "name"), textOr(j, "address")};
}

}  // namespace mail_data
