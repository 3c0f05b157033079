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

}  // namespace jmap_peer
