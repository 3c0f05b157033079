#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "common/json.h"

namespace domain {

// The changes of one contact update; an absent field leaves its value
// unchanged.
struct PostContactEntity {
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<QString> email;
    std::optional<QString> phone;
    std::optional<qint64> attachmentId;  // "photo"
    std::optional<QString> jobTitle;
    std::optional<QString> organization;
    std::optional<QString> linkedin;
    std::optional<QString> website;
    std::optional<QString> generalNotes;
    std::optional<QList<qint64>> groupIds;  // "groups"
    std::optional<QList<qint64>> tagIds;    // "tags"
    std::optional<QString> birthday;

    // A missing key or null leaves a field absent; numbers keep their integer
    // part; a value of another type fails with common::TypeError.
    static PostContactEntity fromJson(const common::Json& json);
    // All thirteen keys, absent fields as null.
    common::Json toJson() const;

    bool operator==(const PostContactEntity&) const = default;
    QString toString() const;
};

size_t qHash(const PostContactEntity& record, size_t seed = 0);

}  // namespace domain
