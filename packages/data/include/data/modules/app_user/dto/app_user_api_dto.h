#pragma once

#include <optional>

#include <QString>

#include "common/json.h"
#include "data/models/box/relationship_boxes.h"
#include "data/modules/contacts/dto/contact_api_dtos.h"
#include "data/modules/media/dto/attachment_api_dto.h"

namespace data {

// The user's organisation inside the user record (not the workspace's
// organisation record).
struct OrganizationApiDto {
    std::optional<qint64> id;  // any number, its integer part
    std::optional<QString> name;
    std::optional<QString> domainName;               // "domain_name"
    std::optional<AttachmentApiDto> logoAttachment;  // "logo"

    static OrganizationApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const OrganizationApiDto&) const = default;
    QString toString() const;
};

// The relationship service's record of the signed-in user. Only "id" (a
// text) is required; a value of another type fails the whole record.
struct AppUserApiDto {
    QString id;
    std::optional<QString> email;
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<QString> phone;
    std::optional<QString> jobTitle;
    std::optional<OrganizationApiDto> organization;
    std::optional<QString> website;
    std::optional<QString> linkedin;
    std::optional<QString> birthday;
    std::optional<AttachmentApiDto> photo;
    std::optional<bool> isActive;
    std::optional<QString> dateJoined;
    std::optional<AddressApiDto> address;

    static AppUserApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const AppUserApiDto&) const = default;
    QString toString() const;

    // The stored row (dbId 0): the organisation's name and the photo's
    // address; not the address nor the other parts of the two.
    AppUserBox toBox() const;
};

}  // namespace data
