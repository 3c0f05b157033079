#pragma once

#include <optional>

#include <QString>

#include "common/json.h"

namespace squad_data {

// The card pause of an opportunity. Every key is optional (missing and null
// read the same); a key holding a value of another JSON type fails the
// reading.
struct CardPauseApiDto {
    std::optional<bool> paused;
    std::optional<QString> source;
    std::optional<QString> pausedBySsoId;  // "paused_by_sso_id"
    std::optional<QString> reason;
    std::optional<QString> pausedAt;  // "paused_at", ISO-8601
    std::optional<bool> hasAgent;     // "has_agent"

    static CardPauseApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const CardPauseApiDto&) const = default;
    QString toString() const;
};

size_t qHash(const CardPauseApiDto& record, size_t seed = 0);

}  // namespace squad_data
