#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "common/date_time.h"

namespace conversation_domain {

// One person of the current organisation, from the core service's user list.
struct UserEntity {
    qint64 id = 0;
    std::optional<QString> ssoId;
    QString firstName;
    QString lastName;
    QString email;
    std::optional<QString> phone;
    std::optional<QString> position;
    std::optional<QString> photoUrl;
    std::optional<QString> language;
    std::optional<QString> aboutMe;
    std::optional<QString> linkedinUrl;
    std::optional<common::DateTime> birthDate;  // as written, not converted
    std::optional<common::DateTime> lastLogin;
    std::optional<common::DateTime> dateJoined;
    bool isActive = false;
    bool archived = false;

    // The first and last name joined by one blank, trimmed.
    QString fullName() const { return (firstName + u' ' + lastName).trimmed(); }

    bool operator==(const UserEntity&) const = default;
    QString toString() const;
};

size_t qHash(const UserEntity& record, size_t seed = 0);

// One page of the organisation's users.
struct UsersPageEntity {
    qint64 count = 0;  // matching users on all pages
    std::optional<qint64> next;
    std::optional<qint64> previous;
    QList<UserEntity> users;  // in the server's order

    bool operator==(const UsersPageEntity&) const = default;
    QString toString() const;
};

size_t qHash(const UsersPageEntity& record, size_t seed = 0);

}  // namespace conversation_domain
