#pragma once

#include <optional>

#include <QByteArray>
#include <QString>

#include "common/json.h"

namespace jmap_peer {

// JSON Web Tokens signed with HMAC-SHA256, as the mail token is: header
// {"alg": "HS256", "typ": "JWT"}, the payload, the signature, each in
// unpadded Base64url.
QString signHs256(const QByteArray& key, const common::Json& payload);
// The payload of a token signed with `key`; none for any other token.
std::optional<common::Json> verifyHs256(const QByteArray& key, const QString& token);
// The claims of a mail token for `user` issued `ageSeconds` ago. Cyrus checks
// "iat" against the clock it read when the connection began, so a token made
// in the next second would look issued in the future and be refused on a
// connection kept open: "iat" is one second earlier than the age says.
common::Json mailTokenClaims(const QString& user, qint64 ageSeconds = 0);

}  // namespace jmap_peer
