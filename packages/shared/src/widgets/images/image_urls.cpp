/*
 * Sorts image addresses into web, local and asset ones by scheme and leading slash, spots vector
 * images, and derives a cache key for signed addresses.
 */
#include "shared/widgets/images/image_urls.h"

#include <QCryptographicHash>
#include <QUrl>
#include <QUrlQuery>

namespace shared {

bool isWebUrl(const QString& url) {
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid()) return false;
    const QString scheme = parsed.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool isLocalUrl(const QString& path) { return !isWebUrl(path) && path.startsWith(u'/'); }

// Whatever is neither a web address nor starts with a slash lands here, even an empty string.
bool isAssetUrl(const QString& path) { return !isWebUrl(path) && !path.startsWith(u'/'); }

bool isVectorUrl(const QString& url) {
    const QUrl parsed(url);
    // The parsed path leaves out the query, so "pic.SVG?v=2" counts as a vector image.
    const QString path = parsed.isValid() ? parsed.path() : url;
    return path.toLower().endsWith(QLatin1String(".svg"));
}

// Addresses that differ only in their query, such as a fresh signature for the same object, share
// one key. Unsigned ones give nullopt.
std::optional<QString> imageCacheKey(const QString& url) {
    QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.isEmpty()) return std::nullopt;
    if (!QUrlQuery(parsed).hasQueryItem(QStringLiteral("X-Amz-Signature"))) return std::nullopt;
    parsed.setQuery(QStringLiteral(""));  // an empty query still writes its "?"
    const QByteArray rebuilt = parsed.adjusted(QUrl::NormalizePathSegments).toString(QUrl::FullyEncoded).toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(rebuilt, QCryptographicHash::Md5).toHex());
}

}  // namespace shared
