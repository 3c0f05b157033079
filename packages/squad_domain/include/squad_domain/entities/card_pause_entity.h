#pragma once

#include <optional>

#include <QString>

#include "common/date_time.h"

namespace squad_domain {

// Whether the AI agent's work on a CRM opportunity's card is paused.
struct CardPauseEntity {
    bool isPaused = false;
    QString source;  // empty when none
    QString pausedBySsoId;
    QString reason;
    std::optional<common::DateTime> pausedAt;  // local time
    bool hasAgent = false;

    bool operator==(const CardPauseEntity&) const = default;
    QString toString() const;
};

size_t qHash(const CardPauseEntity& record, size_t seed = 0);

}  // namespace squad_domain
