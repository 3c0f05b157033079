#pragma once

#include <optional>

#include <QString>

namespace domain {

// One of the user's labels for contacts.
struct TagEntity {
    std::optional<qint64> id;
    QString title;  // may be empty

    bool operator==(const TagEntity&) const = default;
    QString toString() const;
};

size_t qHash(const TagEntity& record, size_t seed = 0);

}  // namespace domain
