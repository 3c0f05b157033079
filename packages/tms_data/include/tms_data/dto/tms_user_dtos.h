#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "common/json.h"

// Wire records of the task service's users. Every key may be missing or null
// unless noted; a value of another JSON type fails the reading of the whole
// answer (common::TypeError). `toJson` writes every key in the order read,
// absent values as null, nested records as objects.
namespace tms_data {

struct TmsUserApiDto {
    qint64 id = 0;  // required
    std::optional<QString> ssoId;
    std::optional<QString> fullName;
    std::optional<QString> email;
    std::optional<QString> photo;

    static TmsUserApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const TmsUserApiDto&) const = default;
    QString toString() const;
};

struct UsersPageApiDto {
    std::optional<qint64> count;
    common::Json next;  // null when absent; only whether it is null matters
    std::optional<QList<TmsUserApiDto>> results;

    static UsersPageApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const UsersPageApiDto&) const = default;
    QString toString() const;
};

}  // namespace tms_data
