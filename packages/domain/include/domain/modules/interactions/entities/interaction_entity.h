#pragma once

#include <optional>

#include <QString>

#include "common/date_time.h"

namespace domain {

// One logged contact with a person: how, when and an optional note.
struct InteractionEntity {
    std::optional<qint64> id;
    qint64 contactId = 0;
    QString interactionType;  // the service's value of the kind
    std::optional<QString> interactionTypeDisplay;
    std::optional<common::DateTime> datetime;
    std::optional<QString> message;
    // Which choice of the date picker gave the date ("today", ...).
    std::optional<QString> dateOption;

    bool operator==(const InteractionEntity&) const = default;
    QString toString() const;
};

size_t qHash(const InteractionEntity& record, size_t seed = 0);

// An interaction's moment as the relationship service takes it: in UTC,
// with a blank between date and time and milliseconds, three more digits
// when the microseconds are not zero, and "Z" ("2024-03-05 12:07:09.120Z").
QString interactionDateText(const common::DateTime& moment);

}  // namespace domain
