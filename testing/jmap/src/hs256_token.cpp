/*
 * Makes and checks compact signed tokens. Signing and checking share signature(), which covers the
 * encoded header and body joined by a dot, so the check works on the text as received and never
 * has to rebuild the JSON.
 */
#include "jmap/hs256_token.h"

#include <QDateTime>
#include <QMessageAuthenticationCode>
#include <QStringList>

namespace jmap_peer {

namespace {
constexpr auto kBase64Url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

QByteArray signature(const QByteArray& key, const QByteArray& signedPart) {
    return QMessageAuthenticationCode::hash(signedPart, key, QCryptographicHash::Sha256).toBase64(kBase64Url);
}
}  // namespace

QString signHs256(const QByteArray& key, const common::Json& payload) {
    const QByteArray header = QByteArray(R"({"alg":"HS256","typ":"JWT"})").toBase64(kBase64Url);
    const QByteArray body = QByteArray::fromStdString(payload.dump()).toBase64(kBase64Url);
    const QByteArray signedPart = header + '.' + body;
    return QString::fromLatin1(signedPart + '.' + signature(key, signedPart));
}

// The signature is compared before the payload is decoded. The header's own "alg" is not read:
// HMAC-SHA256 is used whatever it says. A payload that is not a JSON object gives none as well.
std::optional<common::Json> verifyHs256(const QByteArray& key, const QString& token) {
    const QStringList parts = token.split(u'.');
    if (parts.size() != 3) return std::nullopt;
    const QByteArray signedPart = (parts[0] + u'.' + parts[1]).toLatin1();
    if (signature(key, signedPart) != parts[2].toLatin1()) return std::nullopt;
    try {
        const auto decoded = QByteArray::fromBase64Encoding(parts[1].toLatin1(), kBase64Url);
        if (!decoded) return std::nullopt;
        common::Json payload = common::parseJson(*decoded);
        if (!payload.is_object()) return std::nullopt;
        return payload;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

common::Json mailTokenClaims(const QString& user, qint64 ageSeconds) {
    // With the clock at 1000, an age of 0 gives 999 and an age of 900 gives 99.
    return common::Json{{"sub", user}, {"iat", QDateTime::currentSecsSinceEpoch() - ageSeconds - 1}};
}

}  // namespace jmap_peer
