#pragma once

#include <optional>

#include <QString>

#include "super_domain/entities/attachment_entity.h"

namespace super_domain {

// The signed-in user as the screens see it.
struct CurrentUserEntity {
    qint64 id = 0;
    std::optional<QString> ssoId;
    QString firstName;
    QString lastName;
    QString email;
    QString phone;
    AttachmentEntity photo;
    std::optional<QString> logoUrl;
    std::optional<QString> jobTitle;

    bool operator==(const CurrentUserEntity&) const = default;
};

// Says only that both tokens are stored; the tokens never leave the token store.
struct AccessToken {
    bool operator==(const AccessToken&) const = default;
};

}  // namespace super_domain
