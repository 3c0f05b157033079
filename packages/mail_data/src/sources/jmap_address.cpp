/*
 * Turns addresses from a JMAP session into absolute ones, decides which addresses may receive the
 * bearer token, and percent-encodes values for address templates. The functions keep no state and
 * work on the text of an address alone. resolve() does not judge its result, so a caller runs
 * mayCarryToken() on it before sending a token.
 */
#include "mail_data/sources/jmap_address.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QUrl>

namespace mail_data {

QString JmapAddress::resolve(const QString& address, const QString& base) {
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    if (scheme.match(address).hasMatch()) return address;
    const QUrl baseUrl(base);
    if (address.startsWith(QLatin1String("//"))) return baseUrl.scheme() + u':' + address;
    const QString origin = baseUrl.toString(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment |
                                            QUrl::RemoveUserInfo | QUrl::StripTrailingSlash);
    if (address.startsWith(u'/')) return origin + address;
    // Joined as text so that template braces such as {blobId} stay unencoded. A base path of
    // /jmap/session gives the folder /jmap/.
    QString folder = baseUrl.path(QUrl::FullyEncoded);
    folder.truncate(folder.lastIndexOf(u'/') + 1);
    if (folder.isEmpty()) folder = QStringLiteral("/");
    return origin + folder + address;
}

bool JmapAddress::mayCarryToken(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https")) return true;
    if (scheme != QLatin1String("http")) return false;
    const QString host = url.host().toLower();
    if (host == QLatin1String("localhost")) return true;
    // A host name other than localhost gives a null address here and is refused, whatever it would
    // resolve to.
    const QHostAddress ip(host);
    return !ip.isNull() && ip.isLoopback();
}

QString JmapAddress::encodeComponent(const QString& text) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text, "!*'()"));
}

}  // namespace mail_data
