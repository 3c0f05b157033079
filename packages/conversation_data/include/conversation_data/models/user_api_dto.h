#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "common/json.h"
#include "conversation_data/models/as_is_json.h"
#include "conversation_domain/entities/user_entity.h"

namespace conversation_data {

// A user's photo on the core service.
struct UserPhotoApiDto {
    std::optional<qint64> id;
    std::optional<QString> title;
    std::optional<QString> file;  // the image's address
    std::optional<qint64> size;
    std::optional<QString> status;
    std::optional<QString> type;

    static UserPhotoApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const UserPhotoApiDto&) const = default;
    QString toString() const;
};

size_t qHash(const UserPhotoApiDto& record, size_t seed = 0);

// One user of the core service's user list.
struct UserApiDto {
    qint64 id = 0;
    std::optional<QString> lastLogin;
    std::optional<bool> isActive;
    std::optional<QString> dateJoined;
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<QString> email;
    std::optional<QString> phone;
    std::optional<QString> position;
    std::optional<QString> ssoId;
    std::optional<QString> language;
    std::optional<bool> archived;
    std::optional<UserPhotoApiDto> photo;  // any "photo" but an object reads as none
    std::optional<QString> aboutMe;
    std::optional<QString> linkedinUrl;
    std::optional<QString> birthDate;
    std::optional<AsIsJson> settings;  // an object

    static UserApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    conversation_domain::UserEntity toEntity() const;
    bool operator==(const UserApiDto&) const = default;
    QString toString() const;
};

size_t qHash(const UserApiDto& record, size_t seed = 0);

// One page of the user list: "next" and "previous" are page numbers.
struct UsersPageApiDto {
    std::optional<qint64> count;
    std::optional<qint64> next;
    std::optional<qint64> previous;
    std::optional<QList<UserApiDto>> results;

    static UsersPageApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    conversation_domain::UsersPageEntity toEntity() const;
    bool operator==(const UsersPageApiDto&) const = default;
    QString toString() const;
};

size_t qHash(const UsersPageApiDto& record, size_t seed = 0);

}  // namespace conversation_data
