/*
 * Decides from scheme and host which addresses may load, trims addresses for the log and compares
 * sites. The loopback exception is one flag for the whole process and starts off, so http is
 * refused until it is set.
 */
#include "web_view/web_address_policy.h"

#include <QHostAddress>

namespace web_view {

namespace {
bool g_allowLoopbackHttp = false;

bool isLoopbackHost(const QString& host) {
    // A name is not an IP literal, so localhost needs its own comparison. Nothing is looked up:
    // 127.0.0.1.example.org does not parse as an address and is refused.
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0) return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}
}  // namespace

bool WebAddressPolicy::isAllowed(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"https") return true;
    return scheme == u"http" && g_allowLoopbackHttp && isLoopbackHost(url.host());
}

QString WebAddressPolicy::forLog(const QUrl& url) {
    return url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString();
}

bool WebAddressPolicy::sameSite(const QUrl& current, const QUrl& target) {
    return current.scheme().compare(target.scheme(), Qt::CaseInsensitive) == 0 &&
           current.host().compare(target.host(), Qt::CaseInsensitive) == 0 &&
           current.port(current.scheme() == u"https" ? 443 : 80) == target.port(target.scheme() == u"https" ? 443 : 80);
}

void WebAddressPolicy::setAllowLoopbackHttp(bool allow) { g_allowLoopbackHttp = allow; }
bool WebAddressPolicy::allowLoopbackHttp() { return g_allowLoopbackHttp; }

}  // namespace web_view
