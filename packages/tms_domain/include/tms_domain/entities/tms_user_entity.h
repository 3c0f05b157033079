#pragma once

#include <optional>

#include <QString>

namespace tms_domain {

// A user as the task service knows them: a project's owner, a task's author,
// modifier or assignee, a choice of the assignee picker.
struct TmsUserEntity {
    qint64 id = 0;
    // The user's id in the sign-on service, by which the rest of the program
    // addresses a user.
    std::optional<QString> ssoId;
    QString fullName;
    std::optional<QString> email;
    std::optional<QString> photoUrl;

    bool operator==(const TmsUserEntity&) const = default;
    QString toString() const;
};

}  // namespace tms_domain
