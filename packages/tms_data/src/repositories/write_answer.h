#pragma once

#include <optional>

#include "common/json.h"
#include "tms_data/dto/tms_mappers.h"

namespace tms_data {

// The record a write answered with: only an object with a non-null "id" is
// read, and one that cannot be read still leaves the write a success, with
// no record.
template <class Dto>
auto writtenRecord(const common::Json& answer) -> std::optional<decltype(toEntity(Dto()))> {
    if (!answer.is_object() || common::json::at(answer, "id").is_null()) return std::nullopt;
    try {
        return toEntity(Dto::fromJson(answer));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace tms_data
