#pragma once

#include <chrono>

#include <QString>

#include "common/json.h"

namespace mail_data {

// The reply of "mail/token/".
struct MailTokenDto {
    QString accessToken;
    std::chrono::seconds expiresIn{900};  // 900 s when the reply gives none
    QString jmapSessionUrl;               // absolute address of the JMAP session document

    static MailTokenDto fromJson(const common::Json& json);
    bool operator==(const MailTokenDto&) const = default;
};

// One element of "mail/own-mailboxes/".
struct OwnMailboxDto {
    QString address;
    QString displayName;
    QString status = QStringLiteral("active");  // "active" or "suspended"

    static OwnMailboxDto fromJson(const common::Json& json);
    bool operator==(const OwnMailboxDto&) const = default;
};

// One element of "mail/directory/".
struct MailDirectoryEntryDto {
    QString name;
    QString address;

    static MailDirectoryEntryDto fromJson(const common::Json& json);
    bool operator==(const MailDirectoryEntryDto&) const = default;
};

}  // namespace mail_data
