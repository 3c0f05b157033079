#pragma once

#include <optional>

#include <QList>
#include <QString>

namespace common {

// The base addresses of the back-end services. REST addresses end in "/" and
// every service path is relative, so a path is appended unchanged.
struct ApiHosts {
    QString relationship;
    QString core;
    QString squad;
    QString crm;
    QString hrm;
    QString tms;
    QString notification;
    QString chat;
    QString realtime;  // wss://…/connection/websocket
    QString deepLink;
    QString emailOtpLinkPage;   // https://…/authentication/email-otp-link
    QString resetPasswordPage;  // https://…/authentication/reset-password-confirm

    bool operator==(const ApiHosts&) const = default;

    // One address: its key in the hosts file and its member. Its variable is
    // QUORVEL_HOST_ and the key in capitals.
    struct Address {
        const char* key;
        QString ApiHosts::*field;
    };
    // Every address, in the order of the members.
    static QList<Address> addresses();

    // The built-in addresses.
    static ApiHosts defaults();
    // The built-in addresses, replaced by the JSON file named in
    // QUORVEL_HOSTS_FILE (keys as the members) and then by the environment
    // (QUORVEL_HOST_CORE, QUORVEL_HOST_REALTIME, …).
    static ApiHosts fromSettings();
};

// One setting beside the addresses: the value of `fileKey` in the JSON file
// named in QUORVEL_HOSTS_FILE, replaced by the environment's `variable` when
// that is set; none when neither gives one. An unreadable file gives nothing.
std::optional<QString> hostsSetting(const char* fileKey, const char* variable);

class ApiUrl {
public:
    // Made from the settings at its first use.
    static const ApiHosts& hosts();
    // Replaces the addresses, for a program embedding ours or a test that
    // serves every service itself.
    static void setHosts(const ApiHosts& hosts);
};

}  // namespace common
