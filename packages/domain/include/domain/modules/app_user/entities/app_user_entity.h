#pragma once

#include <optional>

#include <QString>

#include "domain/modules/contacts/entities/address_entity.h"
#include "domain/modules/media/entities/attachment_entity.h"

namespace domain {

// The relationship service's record of the signed-in user.
struct AppUserEntity {
    qint64 id = 0;  // used in the address of an update; 0 when not known
    std::optional<QString> email;
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<QString> phone;
    std::optional<QString> jobTitle;
    std::optional<QString> organization;  // its name
    std::optional<QString> website;
    std::optional<QString> linkedin;
    std::optional<QString> birthday;  // as the service writes it
    std::optional<AttachmentEntity> photo;
    std::optional<bool> isActive;
    std::optional<QString> dateJoined;
    std::optional<AddressEntity> address;

    bool operator==(const AppUserEntity&) const = default;
    QString toString() const;
};

size_t qHash(const AppUserEntity& record, size_t seed = 0);

}  // namespace domain
