/*
 * Carries the user, organisation, photo and application data between JSON and typed values, with
 * fromJson and toJson on each record. The records nest by value: the profile answer holds a user,
 * a list of applications and perhaps an organisation, which in turn may hold photos. A record must
 * therefore be defined before the ones that contain it. Plain members start from defaults, while
 * std::optional members start empty.
 */
#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "common/json.h"

// Wire records of the current user's endpoints. Readers throw
// common::TypeError when a required key is missing or of the wrong type.
namespace super_data {

struct PhotoApiDto {
    qint64 id = 0;
    QString file;

    static PhotoApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const PhotoApiDto&) const = default;
};

// "photo" as an object, as a bare id, or null/missing; anything else throws.
std::optional<PhotoApiDto> photoDynamicFromJson(const common::Json& object, const char* key);

struct OrganizationApiDto {
    qint64 id = 0;
    QString name;
    QString domainName;
    // Held apart from the photo below: each may be absent on its own, and equality compares both.
    std::optional<PhotoApiDto> image;
    std::optional<PhotoApiDto> photo;

    static OrganizationApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const OrganizationApiDto&) const = default;
};

struct CurrentUserApiDto {
    qint64 id = 0;
    std::optional<QString> ssoId;
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    QString email;
    std::optional<QString> phone;
    std::optional<PhotoApiDto> photo;
    std::optional<QString> position;

    static CurrentUserApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const CurrentUserApiDto&) const = default;
};

struct ApplicationInstanceTypeApiDto {
    QString type;

    static ApplicationInstanceTypeApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const ApplicationInstanceTypeApiDto&) const = default;
};

struct ApplicationApiDto {
    qint64 id = 0;
    QString name;
    ApplicationInstanceTypeApiDto type;
    QString token;
    // True in a default-built record, unlike the usual false, so an application counts as shown
    // unless something sets this to false.
    bool showOnMobile = true;

    static ApplicationApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    // Everything but the token, for logs.
    QString toLogString() const;
    // Equality does include the token: two records alike in all else but with different tokens are
    // unequal, though their log strings may match.
    bool operator==(const ApplicationApiDto&) const = default;
};

struct CurrentUserResponseApiDtoDto {
    CurrentUserApiDto user;
    // Not optional, so an empty list is the only way this record can express having no
    // applications.
    QList<ApplicationApiDto> apps;
    std::optional<OrganizationApiDto> organization;

    static CurrentUserResponseApiDtoDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const CurrentUserResponseApiDtoDto&) const = default;
};

}  // namespace super_data
