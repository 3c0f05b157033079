#pragma once

#include <QString>
#include <QUrl>

namespace web_view {

// Which addresses the in-app web page shows.
class WebAddressPolicy {
public:
    // https addresses; http only for loopback hosts while loopback is
    // allowed (tests); never file: or any other scheme.
    static bool isAllowed(const QUrl& url);
    // The address as the log shows it: without its query and fragment.
    static QString forLog(const QUrl& url);
    // Whether `target` is on the same site (scheme, host and port) as `current`.
    static bool sameSite(const QUrl& current, const QUrl& target);

    static void setAllowLoopbackHttp(bool allow);
    static bool allowLoopbackHttp();
};

}  // namespace web_view
