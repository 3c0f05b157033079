#pragma once

#include <optional>

#include <QString>

#include "store/schema.h"

namespace super_data {

// The signed-in user as stored in "obx-super_app2", keyed by the user's id on
// the core service (`currentUserId`; the store assigns one only for 0).
struct CurrentUserBox {
    QString firstName;
    QString lastName;
    QString email;
    QString phone;
    qint64 currentUserId = 0;
    std::optional<QString> logoUrl;
    std::optional<QString> photoPath;
    std::optional<qint64> photoId;
    std::optional<QString> jobTitle;
    std::optional<QString> ssoId;

    bool operator==(const CurrentUserBox&) const = default;
    static const store::EntitySchema<CurrentUserBox>& schema();
};

}  // namespace super_data
