#pragma once

#include <QString>

namespace mail_data {

// The addresses a JMAP server names (session, API, downloads) receive the
// mail token, so only these are used: https anywhere, or http to a loopback
// host. Relative addresses (Cyrus gives "/jmap/") are resolved against the
// address of the session document first.
class JmapAddress {
public:
    // `address` resolved against `base`: unchanged when it has a scheme;
    // "//host/…" takes the base's scheme; "/path" the base's origin; any
    // other text the base's folder. Braces of a template stay as they are.
    static QString resolve(const QString& address, const QString& base);
    // Whether the mail token may be sent to `address`.
    static bool mayCarryToken(const QString& address);
    // encodeURIComponent: every byte of the UTF-8 form outside the ASCII
    // letters, digits and - _ . ! ~ * ' ( ) as % and two hexadecimal digits.
    static QString encodeComponent(const QString& text);
};

}  // namespace mail_data
