#pragma once

#include <exception>
#include <optional>

#include "common/json.h"

namespace common {

// The record a write answered with: only an object with a non-null "id" is
// read (by `Dto::fromJson`, then the `toEntity` of the record's namespace),
// and one that cannot be read still leaves the write a success, with no
// record.
template <class Dto>
auto writtenRecord(const Json& answer) -> std::optional<decltype(toEntity(Dto()))> {
    if (!answer.is_object() || json::at(answer, "id").is_null()) return std::nullopt;
    try {
        return toEntity(Dto::fromJson(answer));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace common
