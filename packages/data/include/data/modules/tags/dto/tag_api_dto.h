#pragma once

#include <optional>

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

namespace ApiTagExtension {
domain::TagEntity apiToEntity(const TagApiDto& dto);
}

}  // namespace data
