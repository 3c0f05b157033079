#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "common/json.h"
#include "domain/modules/tags/entities/tag_entity.h"

namespace data {

// A tag as the service writes it: "name" missing or null reads as "".
struct TagApiDto {
    std::optional<qint64> id;
    QString name;

    static TagApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const TagApiDto&) const = default;
    QString toString() const;
};

// The tag list's one page; "next" and "previous" are page numbers.
struct ResponseTagApiDto {
    std::optional<qint64> id;
    std::optional<qint64> count;
    std::optional<qint64> next;
    std::optional<qint64> previous;
    std::optional<QList<TagApiDto>> results;

    static ResponseTagApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const ResponseTagApiDto&) const = default;
    QString toString() const;
};

namespace ApiTagExtension {
domain::TagEntity apiToEntity(const TagApiDto& dto);
}

}  // namespace data
