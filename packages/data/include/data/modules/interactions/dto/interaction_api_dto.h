#pragma once

#include <optional>

#include <QString>

#include "common/json.h"
#include "domain/modules/interactions/entities/interaction_entity.h"

namespace data {

// One interaction as the service writes it. "contact", "interaction_type"
// and "datetime" are required; a missing or mistyped value fails the read.
struct InteractionApiDto {
    std::optional<qint64> id;
    qint64 contactId = 0;
    QString interactionType;
    std::optional<QString> interactionTypeDisplay;
    QString datetime;
    std::optional<QString> message;
    std::optional<QString> dateOption;

    static InteractionApiDto fromJson(const common::Json& json);
    common::Json toJson() const;
    bool operator==(const InteractionApiDto&) const = default;
    QString toString() const;
};

// The answers of the interaction requests: a date that cannot be read
// fails. Nothing read from the service has a date option.
namespace ApiInteractionExtension {
domain::InteractionEntity apiToEntity(const InteractionApiDto& dto);
}

// The interactions inside a contact's record: a date that cannot be read is
// the current time.
namespace InteractionToEntityExtension {
domain::InteractionEntity apiToEntity(const InteractionApiDto& dto);
}

// The record of a change: every field copied, the date in UTC as the
// service takes it. Needs the entity's date.
namespace EntityInteractionExtension {
InteractionApiDto entityToApi(const domain::InteractionEntity& entity);
}

}  // namespace data
