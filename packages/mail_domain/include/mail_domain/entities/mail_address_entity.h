#pragma once

#include <QList>
#include <QString>

namespace mail_domain {

// One address of a message or of the directory.
struct MailAddressEntity {
    QString email;  // empty when the server gave none
    QString name;   // empty when none

    // The trimmed name when it is not blank, else the address.
    QString display() const;
    // The upper-cased first characters of the first two pieces of `display`
    // split at runs of white space, ".", "@", "_" or "-"; "?" with no piece.
    QString initials() const;

    bool operator==(const MailAddressEntity&) const = default;
};

}  // namespace mail_domain
